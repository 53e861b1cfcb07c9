// The failures of the Access reader, worded as Jet words them.
#pragma once

#include "model/base_datos.h"

#include <string>

namespace tarvilo {

ErrorJet ErrorArchivoNoEncontrado(const std::string& ruta);
// `motivo` completes the sentence after the path: "es una carpeta".
ErrorJet ErrorNoSePuedeAbrir(const std::string& ruta, const std::string& motivo);
// Anything that is not a readable Access file: empty, truncated, damaged.
ErrorJet ErrorFormato(const std::string& ruta);
ErrorJet ErrorPasswordInvalida();
// A database whose structure is damaged; `detalle` says where, and completes
// the sentence: "la página 22 del catálogo no es una de sus páginas de datos".
ErrorJet ErrorDanio(const std::string& ruta, const std::string& detalle);

// The reason of a failed system call, in Spanish.
std::string MotivoSistema(int numeroError);

}  // namespace tarvilo
