// What the servers share to start: their factories and small helpers.
#pragma once

#include "servidor.h"

#include <functional>
#include <memory>

namespace tarvilo::prueba {

std::unique_ptr<Servidor> ArrancoPostgres();
std::unique_ptr<Servidor> ArrancoMariaDB();
std::unique_ptr<Servidor> ArrancoFirebird();
std::unique_ptr<Servidor> ArrancoSqlite();

// A server's own process: started until it is ready, asked to stop with
// `parada`, killed when it does not.
class ProcesoServidor {
public:
    explicit ProcesoServidor(int parada) : parada_(parada) {}
    // Throws, with the end of the log, when it ends first or is not ready in a minute.
    void Arranco(const Orden& orden, const std::filesystem::path& registro, const std::function<bool()>& listo,
                 const std::string& nombre);
    void Detengo();

private:
    int parada_;
    pid_t pid_ = -1;
};

// The folder name of a new server of that kind: a second one (a test's own,
// stopped on purpose) must not take the folder, and so the socket, of the
// suite's.
std::string CarpetaPropia(const std::string& nombre);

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
