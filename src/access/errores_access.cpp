/*
 * Builds the ErrorJet values the Access reader throws, each with its Jet error number and a
 * Spanish message that quotes the path, and turns errno codes into Spanish reasons.
 */
#include "access/errores_access.h"

#include <cerrno>

namespace tarvilo {

ErrorJet ErrorArchivoNoEncontrado(const std::string& ruta)
{
    return ErrorJet(error::ArchivoNoEncontrado, "No se encuentra el archivo '" + ruta + "'.");
}

ErrorJet ErrorNoSePuedeAbrir(const std::string& ruta, const std::string& motivo)
{
    return ErrorJet(error::NoSePuedeAbrir, "No se puede abrir el archivo '" + ruta + "': " + motivo + ".");
}

ErrorJet ErrorFormato(const std::string& ruta)
{
    return ErrorJet(error::FormatoNoReconocido, "Formato de base de datos no reconocido '" + ruta + "'.");
}

ErrorJet ErrorDanio(const std::string& ruta, const std::string& detalle)
{
    // Damage carries the same number as ErrorFormato. The detail, passed again as the third
    // argument, is what sets the two apart.
    return ErrorJet(error::FormatoNoReconocido, "La base de datos '" + ruta + "' está dañada: " + detalle + ".", detalle);
}

ErrorJet ErrorPasswordInvalida()
{
    return ErrorJet(error::PasswordInvalida, "No es una contraseña válida.");
}

// Some errno values share one phrase.
std::string MotivoSistema(int numeroError)
{
    // strerror would answer in the language of the installed catalogs, not always Spanish.
    switch (numeroError) {
    case EACCES:
    case EPERM: return "no tiene permiso para leerlo";
    case EISDIR: return "es una carpeta, no un archivo";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case ELOOP: return "hay demasiados enlaces simbólicos en la ruta";
    case EIO: return "error de lectura en el disco";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos";
    case ENOMEM: return "memoria insuficiente";
    case EBUSY:
    case ETXTBSY: return "el archivo está en uso";
    // Any code not listed falls back to its number.
    default: return "error del sistema " + std::to_string(numeroError);
    }
}

}  // namespace tarvilo
