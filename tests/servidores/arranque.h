// What the three servers share to start: their factories and small helpers.
#pragma once

#include "servidor.h"

#include <memory>

namespace tarvilo::prueba {

std::unique_ptr<Servidor> ArrancoPostgres();
std::unique_ptr<Servidor> ArrancoMariaDB();
std::unique_ptr<Servidor> ArrancoFirebird();

// The first of the paths that exists; FaltaPaquete naming the package when none does.
std::filesystem::path Busco(const std::vector<std::filesystem::path>& candidatos, const std::string& paquete);

// Throws, with what the program wrote, unless it ended well.
void CompruebaSalida(const Salida& s, const std::string& que);

// The last lines of a server's own log, for a message about its start.
std::string FinDe(const std::filesystem::path& registro);

// Lines split at TAB; the empty text gives no rows.
Filas Tabulado(const std::string& texto);

// Writes `sql` into a new file of the harness's folder.
std::filesystem::path ArchivoSql(const std::string& sql);

}  // namespace tarvilo::prueba
