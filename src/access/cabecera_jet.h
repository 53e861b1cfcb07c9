// The database definition page (page 0): the format, its masks, the
// database password, which libmdb ignores, and where Office describes how an
// encrypted Access 2007 or later file is encrypted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarvilo {

inline constexpr std::size_t TamPaginaJet3 = 2048;
inline constexpr std::size_t TamPaginaJet4 = 4096;

struct CabeceraJet {
    int Version = 0;  // byte 0x14: 0 Jet 3, 1 Jet 4, 2 and more ACE
    std::size_t TamPagina = 0;
    std::uint64_t Paginas = 0;
    std::uint16_t CodePage = 0;
    // Not zero: every page but 0 is encoded, by Jet's RC4 with this key in a
    // Jet 3 or 4 file, by Office's encryption in an ACE file.
    std::uint32_t ClaveCifrado = 0;
    // Up to the first NUL, both masks removed: Jet 3 bytes in CodePage, Jet 4 UTF-16LE.
    std::vector<std::uint8_t> Password;
    // Of a file encrypted by Office: the rest of the page from 0x299, which
    // starts with the length of the encryption's description.
    std::vector<std::uint8_t> Cifrado;

    bool EsJet3() const { return Version == 0; }
    bool EsAce() const { return Version >= 2; }
    bool CifradaPorOffice() const { return EsAce() && ClaveCifrado != 0; }
};

// The same call masks and unmasks.
void Rc4(std::span<const std::uint8_t> clave, std::span<std::uint8_t> datos);

// The RC4 mask of the header page from offset 0x18; applying it twice restores the page.
void AlternoMascaraCabecera(std::span<std::uint8_t> pagina0);

// Jet 4's second mask over the password bytes of an unmasked header page,
// taken from the creation date; also its own inverse. Jet 3 has none.
void AlternoMascaraPassword(std::span<std::uint8_t> pagina0);

// The header of a file whose first bytes (at least one Jet 4 page, or the
// whole file when shorter) are `inicio` and whose length is `largo`; none
// when they are not those of an Access database of a sensible size.
std::optional<CabeceraJet> LeoCabecera(std::span<const std::uint8_t> inicio, std::uint64_t largo);

// True when the database has no password or `password` (UTF-8) is exactly it.
bool PasswordCoincide(const CabeceraJet& cabecera, std::string_view password);

}  // namespace tarvilo
