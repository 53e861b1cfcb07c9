// Office's encryption of Access 2007 and later files: every page but the
// header is encrypted with a key that the database password gives, by the
// "standard" encryption (RC4 or AES through CryptoAPI) or the "agile" one,
// as the header page describes.
#pragma once

#include "access/cabecera_jet.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarvilo {

class CifradoOffice {
public:
    virtual ~CifradoOffice() = default;
    // Decrypts page `numero` (never the header, which is not encrypted) in place.
    virtual void Descifro(std::uint64_t numero, std::span<std::uint8_t> pagina) const = 0;
};

// The encryption that the header of the file at `ruta` describes, keyed with
// `password` (UTF-8). ErrorJet 3031 when the password is not the database's,
// 3051 naming an encryption that cannot be read, 3343 when the description
// is damaged.
std::unique_ptr<CifradoOffice> AbroCifradoOffice(const CabeceraJet& cabecera, std::string_view password,
                                                 const std::string& ruta);

}  // namespace tarvilo
