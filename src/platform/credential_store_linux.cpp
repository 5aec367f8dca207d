#include "credential_messages.h"
#include "credential_store.h"

#include <libsecret/secret.h>

#include <cstring>

// Entries live in the Secret Service's default collection (the login keyring), with the attributes
// "service" and "entry", the schema "app.chispin.Credential" and the label "<entry> (<service>)".

namespace platform::credentials {

namespace {

const SecretSchema* schema() {
    static const SecretSchema kSchema = {
        "app.chispin.Credential",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &kSchema;
}

// The attribute table of one entry; it borrows the two strings.
class Attributes {
public:
    Attributes(const std::string& service, const std::string& entry)
        : m_table(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(m_table, const_cast<char*>("service"),
                            const_cast<char*>(service.c_str()));
        g_hash_table_insert(m_table, const_cast<char*>("entry"), const_cast<char*>(entry.c_str()));
    }
    ~Attributes() { g_hash_table_unref(m_table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* get() const { return m_table; }

private:
    GHashTable* m_table;
};

std::string takeMessage(GError* error, const char* fallback) {
    std::string message = (error && error->message && *error->message) ? error->message : fallback;
    if (error)
        g_error_free(error);
    return message;
}

void wipe(std::string& text) {
    // Through a volatile pointer, so the compiler cannot drop the stores to a dying buffer.
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
    text.clear();
}

}  // namespace

std::optional<std::string> read(std::string_view service, std::string_view entry) {
    const std::string serviceText(service);
    const std::string entryText(entry);
    const Attributes attributes(serviceText, entryText);
    GError* error = nullptr;
    gchar* password = secret_password_lookupv_sync(schema(), attributes.get(), nullptr, &error);
    if (error)
        g_error_free(error);
    if (!password)
        return std::nullopt;
    std::string value(password);
    secret_password_free(password);  // wipes the library's copy
    return value;
}

std::string write(std::string_view service, std::string_view entry, std::string_view value) {
    if (!value.empty() &&
        !g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr))
        return invalidTextMessage();  // also refuses NUL characters: the store cannot hold them
    if (utf16Length(value) > kMaxCredentialCodeUnits)
        return tooLongMessage();

    const std::string serviceText(service);
    const std::string entryText(entry);
    const std::string label = entryText + " (" + serviceText + ")";
    const Attributes attributes(serviceText, entryText);
    std::string password(value);
    GError* error = nullptr;
    const gboolean stored =
        secret_password_storev_sync(schema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                    label.c_str(), password.c_str(), nullptr, &error);
    wipe(password);
    if (!stored || error)
        return takeMessage(error, "el servicio de secretos no guardó el valor");
    return {};
}

std::string remove(std::string_view service, std::string_view entry) {
    const std::string serviceText(service);
    const std::string entryText(entry);
    const Attributes attributes(serviceText, entryText);
    GError* error = nullptr;
    // FALSE without an error: nothing matched, which counts as success.
    secret_password_clearv_sync(schema(), attributes.get(), nullptr, &error);
    if (error)
        return takeMessage(error, "el servicio de secretos no borró la entrada");
    return {};
}

}  // namespace platform::credentials
