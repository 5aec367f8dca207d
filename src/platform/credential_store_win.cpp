/*
 * Stores, fetches and deletes text values as generic credentials of the current Windows user. The
 * three calls build the target name in the same way from service and entry, so what one writes the
 * others find. Values are converted between UTF-8 and UTF-16 on the way, and the UTF-16 working
 * copies are zeroed before they are released. No state is kept between calls.
 */
#include "credential_store.h"

#include "credential_messages.h"
#include "product.h"
#include "win_text.h"

#include <windows.h>
// after windows.h
#include <wincred.h>

// Layout of a stored entry (read by other programs too, keep it stable):
//   Type generic, TargetName "<entry>.<service>", UserName "<entry>", Persist enterprise,
//   Comment "<product name> <version>", no alias, no attributes,
//   CredentialBlob = the value as UTF-16LE code units without terminator (size = 2 × units).

namespace platform::credentials {

namespace {

static_assert(sizeof(wchar_t) == 2, "Windows wide characters are UTF-16 code units");

// The entry comes first: "token" under the service "app" becomes "token.app". Returns nothing if
// the joined text fails to convert.
std::optional<std::wstring> targetName(std::string_view service, std::string_view entry) {
    std::string target;
    target.reserve(entry.size() + 1 + service.size());
    target.append(entry).append(".").append(service);
    return win::toWide(target);
}

// Zeroing needs the old length, so clear() comes last. SecureZeroMemory is not optimized away, as
// a plain memset on a dying buffer could be.
void wipe(std::wstring& text) {
    if (!text.empty())
        SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    text.clear();
}

}  // namespace

std::optional<std::string> read(std::string_view service, std::string_view entry) {
    const std::optional<std::wstring> target = targetName(service, entry);
    if (!target)
        return std::nullopt;
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target->c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return std::nullopt;

    std::optional<std::string> value;
    const DWORD size = credential->CredentialBlobSize;
    // An odd size cannot be whole UTF-16 units, so value stays unset and the caller sees no entry.
    // With size 0 the blob pointer is not read.
    if (size % 2 == 0) {
        std::wstring units(size / 2, L'\0');
        if (size > 0) {
            // Little-endian bytes to code units, independent of the blob's alignment.
            const BYTE* blob = credential->CredentialBlob;
            // The low byte comes first: bytes 0xAC 0x20 give 0x20AC, the euro sign.
            for (std::size_t i = 0; i < units.size(); ++i)
                units[i] = static_cast<wchar_t>(blob[2 * i] | (blob[2 * i + 1] << 8));
            SecureZeroMemory(credential->CredentialBlob, size);
        }
        value = win::toUtf8(units);
        wipe(units);
    }
    CredFree(credential);
    return value;
}

std::string write(std::string_view service, std::string_view entry, std::string_view value) {
    std::optional<std::wstring> units = win::toWide(value);
    if (!units)
        return invalidTextMessage();
    // 1280 units make 2560 bytes, the most Windows takes in one credential blob. From here on,
    // each early return wipes the units first.
    if (units->size() > kMaxCredentialCodeUnits) {
        wipe(*units);
        return tooLongMessage();
    }
    const std::optional<std::wstring> target = targetName(service, entry);
    std::optional<std::wstring> userName = win::toWide(entry);
    std::optional<std::wstring> comment = win::toWide(CHISPIN_PRODUCT_NAME " " CHISPIN_VERSION);
    if (!target || !userName || !comment) {
        wipe(*units);
        return "el nombre del servicio o de la entrada no es un texto UTF-8 válido";
    }

    CREDENTIALW credential{};
    credential.Flags = 0;
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(target->c_str());
    credential.Comment = comment->data();
    credential.CredentialBlobSize = static_cast<DWORD>(units->size() * sizeof(wchar_t));
    // wchar_t is stored little-endian on every Windows target, so the units are the blob's bytes.
    credential.CredentialBlob = units->empty() ? nullptr : reinterpret_cast<BYTE*>(units->data());
    credential.Persist = CRED_PERSIST_ENTERPRISE;
    credential.AttributeCount = 0;
    credential.Attributes = nullptr;
    credential.TargetAlias = nullptr;
    credential.UserName = userName->data();

    const BOOL written = CredWriteW(&credential, 0);
    // The error is read before wipe() and the clean-up can change the thread's last error. Wiping
    // waits for CredWriteW because the blob points into units.
    const DWORD error = written ? ERROR_SUCCESS : GetLastError();
    wipe(*units);
    if (!written)
        return win::systemMessage(error);
    return {};
}

std::string remove(std::string_view service, std::string_view entry) {
    const std::optional<std::wstring> target = targetName(service, entry);
    if (!target)
        return "el nombre del servicio o de la entrada no es un texto UTF-8 válido";
    if (CredDeleteW(target->c_str(), CRED_TYPE_GENERIC, 0))
        return {};
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_FOUND)
        return {};
    return win::systemMessage(error);
}

}  // namespace platform::credentials
