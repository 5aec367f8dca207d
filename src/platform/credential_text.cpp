/*
 * Supplies the credential stores with a length count in UTF-16 units and the wording of two
 * refusals.
 */
#include "credential_messages.h"
#include "credential_store.h"

namespace platform {

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80)
            continue;                  // continuation byte
        // Expects valid UTF-8: lead bytes 0x61, 0xE2 and 0xF0 add 1, 1 and 2 units.
        units += (c >= 0xF0) ? 2 : 1;  // four-byte sequences become surrogate pairs
    }
    return units;
}

namespace credentials {

std::string invalidTextMessage() {
    return "el valor no es un texto UTF-8 válido";
}

std::string tooLongMessage() {
    return "el valor supera el máximo de " + std::to_string(kMaxCredentialCodeUnits) +
           " unidades UTF-16";
}

}  // namespace credentials
}  // namespace platform
