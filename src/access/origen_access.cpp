#include "access/origen_access.h"

#include "access/archivo_jet.h"
#include "access/base_access.h"
#include "access/errores_access.h"

namespace tarvilo {

namespace {

// Access 2007 and later encrypt the whole file with a key that the password
// gives; Jet keeps the password in the header.
void AbroConPassword(ArchivoJet& archivo, const std::string& password)
{
    const CabeceraJet& c = archivo.Cabecera();
    if (c.CifradaPorOffice())
        archivo.Descifro(AbroCifradoOffice(c, password, archivo.Ruta()));
    else if (!PasswordCoincide(c, password))
        throw ErrorPasswordInvalida();
}

}  // namespace

std::unique_ptr<BaseDatos> OrigenAccess::Abrir(const std::string& ruta, const std::string& password)
{
    auto archivo = std::make_unique<ArchivoJet>(ruta);
    AbroConPassword(*archivo, password);
    return std::make_unique<BaseAccess>(std::move(archivo));
}

Proteccion ProteccionDe(const std::string& ruta)
{
    try {
        const ArchivoJet archivo(ruta);
        if (archivo.Cabecera().CifradaPorOffice()) return Proteccion::Cifrado;
        return archivo.Cabecera().Password.empty() ? Proteccion::Ninguna : Proteccion::Password;
    } catch (const ErrorJet&) {
        return Proteccion::Ninguna;
    }
}

bool TienePassword(const std::string& ruta) { return ProteccionDe(ruta) != Proteccion::Ninguna; }

}  // namespace tarvilo
