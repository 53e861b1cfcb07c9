// The database file read page by page apart from libmdb, so that every page
// number is checked before libmdb is let to follow it.
#pragma once

#include "access/cabecera_jet.h"
#include "access/cifrado_office.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarvilo {

class ArchivoJet {
public:
    // Opens the file and reads its header. Throws ErrorJet: 3024 when it does
    // not exist, 3051 when it cannot be read, 3343 when it is no Access database.
    explicit ArchivoJet(const std::string& ruta);
    ~ArchivoJet();
    ArchivoJet(const ArchivoJet&) = delete;
    ArchivoJet& operator=(const ArchivoJet&) = delete;

    const std::string& Ruta() const { return ruta_; }
    const CabeceraJet& Cabecera() const { return cabecera_; }
    std::size_t TamPagina() const { return cabecera_.TamPagina; }
    bool EsJet3() const { return cabecera_.EsJet3(); }
    // Page 0 is the header: no other structure points to it.
    bool PaginaValida(std::uint64_t numero) const { return numero > 0 && numero < cabecera_.Paginas; }

    // From here on the pages are decrypted as they are read, in memory only,
    // for the reader and for libmdb alike.
    void Descifro(std::unique_ptr<const CifradoOffice> cifrado);

    // The page as libmdb sees it, decoded when the file is encoded.
    // ErrorJet 3343 for a page that the file does not have.
    std::vector<std::uint8_t> Pagina(std::uint64_t numero) const;

    // A read-only stdio stream over the file's bytes as they were read, for
    // libmdb: the pages it reads come from the same pages as the reader's
    // checks, most of them without a system call, and decrypted when Office
    // encrypted them (Jet's RC4 libmdb decodes itself). The stream must be
    // closed before this object goes.
    std::FILE* Flujo() const;

private:
    // The page as the file holds it, from the pages read lately when it is
    // among them. ErrorJet 3343 when the file is shorter than it was.
    std::span<const std::uint8_t> Cruda(std::uint64_t numero) const;
    // What the stream reads: the file's bytes from `posicion` on.
    std::size_t LeoBytes(std::uint64_t posicion, std::uint8_t* destino, std::size_t largo) const;
    friend struct FlujoJet;

    std::string ruta_;
    std::unique_ptr<const CifradoOffice> cifrado_;
    int fd_ = -1;
    std::uint64_t largo_ = 0;  // the file's length when it was opened
    CabeceraJet cabecera_;
    // The last pages read, in blocks of neighbouring pages read at once: a
    // table's definition and usage maps lie side by side, the next table's
    // after them, and the catalog, the maps and the property values of many
    // tables share a few pages. One place per block number modulo the places.
    mutable std::vector<std::uint8_t> guardadas_;
    mutable std::vector<std::uint64_t> bloques_;  // the block in each place
    mutable std::vector<std::size_t> leidas_;     // its pages the file held
};

}  // namespace tarvilo
