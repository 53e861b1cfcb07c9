#include "access/origen_access.h"

#include "access/archivo_jet.h"
#include "access/base_access.h"
#include "access/errores_access.h"

namespace tarvilo {

namespace {

void CompruebaPassword(const ArchivoJet& archivo, const std::string& password)
{
    const CabeceraJet& c = archivo.Cabecera();
    // Access 2007 and later encrypt the whole file when given a password.
    if (c.EsAce() && (!c.Password.empty() || c.ClaveCifrado != 0))
        throw ErrorNoSePuedeAbrir(archivo.Ruta(),
                                  "la base de datos está cifrada con contraseña (formato de Access 2007 o "
                                  "posterior) y no se puede leer");
    if (!PasswordCoincide(c, password)) throw ErrorPasswordInvalida();
}

}  // namespace

std::unique_ptr<BaseDatos> OrigenAccess::Abrir(const std::string& ruta, const std::string& password)
{
    auto archivo = std::make_unique<ArchivoJet>(ruta);
    CompruebaPassword(*archivo, password);
    return std::make_unique<BaseAccess>(std::move(archivo));
}

bool TienePassword(const std::string& ruta)
{
    try {
        const ArchivoJet archivo(ruta);
        return !archivo.Cabecera().EsAce() && !archivo.Cabecera().Password.empty();
    } catch (const ErrorJet&) {
        return false;
    }
}

}  // namespace tarvilo
