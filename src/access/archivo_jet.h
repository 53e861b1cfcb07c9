// The database file read page by page apart from libmdb, so that every page
// number is checked before libmdb is let to follow it.
#pragma once

#include "access/cabecera_jet.h"

#include <cstdint>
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

    // The page as libmdb sees it, decoded when the file is encoded.
    // ErrorJet 3343 for a page that the file does not have.
    std::vector<std::uint8_t> Pagina(std::uint64_t numero) const;

private:
    std::string ruta_;
    int fd_ = -1;
    CabeceraJet cabecera_;
};

}  // namespace tarvilo
