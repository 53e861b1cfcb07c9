/*
 * Starts each server on first request through ServidorDe and keeps it, or the reason it failed, in
 * a registry that DetengoServidores stops and empties before ending the harness. A failed load
 * becomes a Resultado in which Fallo finds the statement around the line the server reported.
 * Describo then renders it with the statement and the error indented and cut short.
 * ProcesoServidor launches a process through the harness and checks a readiness test every 20 ms
 * for up to 60 s. It stops the process with its own signal, escalating to SIGKILL on the process
 * group. The rest are helpers: finding an installed binary, checking a command's exit, reading a
 * log's tail, splitting tab-separated output and writing SQL to numbered files.
 */
#include "arranque.h"
#include "copias.h"
#include "guion.h"

#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace tarvilo::prueba {

namespace fs = std::filesystem;

namespace {

// Holds either the started server or why it failed; Falta marks a missing package so that later
// calls rethrow FaltaPaquete rather than runtime_error.
struct Entrada {
    std::unique_ptr<Servidor> Instancia;
    std::string Error;  // why it did not start
    bool Falta = false;
};

// A function-local static, so the map exists on first use; std::less<> lets find take a
// string_view without building a string.
std::map<std::string, Entrada, std::less<>>& Registro()
{
    static std::map<std::string, Entrada, std::less<>> registro;
    return registro;
}

std::unique_ptr<Servidor> Arranco(std::string_view nombre)
{
    if (nombre == "postgresql") return ArrancoPostgres();
    if (nombre == "mariadb") return ArrancoMariaDB();
    if (nombre == "firebird") return ArrancoFirebird();
    if (nombre == "sqlite") return ArrancoSqlite();
    throw std::invalid_argument("Servidor desconocido: " + std::string(nombre));
}

// Indents each line by four spaces and keeps at most `lineas` lines: with 2 and a three-line text,
// the third line becomes a "[...]" marker, while a two-line text gets no marker.
std::string Sangrado(const std::string& texto, std::size_t lineas)
{
    std::istringstream in(texto);
    std::string linea, r;
    for (std::size_t n = 0; std::getline(in, linea); ++n) {
        if (n == lineas) return r + "    [...]\n";
        r += "    " + linea + "\n";
    }
    return r;
}

}  // namespace

std::string Describo(const Resultado& r, std::string_view servidor)
{
    if (r.Ok) return std::string(servidor) + " cargó " + r.Archivo + "\n";
    std::string d = std::string(servidor) + " no carga " + r.Archivo;
    // Desde stays 0 when Fallo found no statement, so the line range is left out of the message.
    if (r.Desde > 0) d += ", líneas " + std::to_string(r.Desde) + " a " + std::to_string(r.Hasta);
    d += ":\n" + Sangrado(r.Sentencia, 120);
    return d + "  Error del servidor:\n" + Sangrado(r.Error, 40);
}

Resultado Servidor::Fallo(const fs::path& script, int linea, std::string error)
{
    Resultado r;
    r.Ok = false;
    r.Archivo = script.filename().string();
    r.Linea = linea;
    r.Error = std::move(error);
    const Guion guion = Analizo(LeoTexto(script));
    if (const Sentencia* s = linea > 0 ? SentenciaEn(guion, linea) : nullptr) {
        r.Desde = s->Desde;
        r.Hasta = s->Hasta;
        r.Sentencia = s->Texto;
    }
    return r;
}

Resultado Servidor::Cargado(const fs::path& script)
{
    Resultado r;
    r.Archivo = script.filename().string();
    return r;
}

Resultado Servidor::Ejecuto(const std::string& base, const std::string& sql)
{
    return CargoScript(base, ArchivoSql(sql));
}

Servidor& ServidorDe(std::string_view nombre)
{
    auto& registro = Registro();
    auto e = registro.find(nombre);
    if (e == registro.end()) {
        Entrada nueva;
        try {
            nueva.Instancia = Arranco(nombre);
        } catch (const FaltaPaquete& f) {
            nueva.Error = f.what();
            nueva.Falta = true;
        } catch (const std::exception& f) {
            nueva.Error = f.what();
        }
        // The entry is stored even when starting failed, so that server is never retried and every
        // later call rethrows the saved message.
        e = registro.emplace(std::string(nombre), std::move(nueva)).first;
    }
    if (e->second.Falta) throw FaltaPaquete(e->second.Error);
    if (!e->second.Instancia) throw std::runtime_error(e->second.Error);
    return *e->second.Instancia;
}

void DetengoServidores()
{
    for (auto& [nombre, entrada] : Registro())
        if (entrada.Instancia) entrada.Instancia->Detengo();
    // Clearing only after the loop destroys the instances once all of them have been stopped.
    Registro().clear();
    Arnes::Termino();
}

void ProcesoServidor::Arranco(const Orden& orden, const fs::path& registro, const std::function<bool()>& listo,
                              const std::string& nombre)
{
    pid_ = Arnes::Uno().Lanzo(orden, registro);
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!listo()) {
        if (!Arnes::Uno().Vive(pid_)) {
            pid_ = -1;
            throw std::runtime_error(nombre + " no arrancó:\n" + FinDe(registro));
        }
        if (std::chrono::steady_clock::now() > fin) {
            Detengo();
            throw std::runtime_error(nombre + " no quedó listo en 60 s:\n" + FinDe(registro));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ProcesoServidor::Detengo()
{
    if (pid_ <= 0) return;
    kill(pid_, parada_);
    if (!Arnes::Uno().Espero(pid_, std::chrono::seconds(30))) {
        // A negative pid sends SIGKILL to the whole process group, once the gentler signal went
        // unanswered for 30 s.
        kill(-pid_, SIGKILL);
        Arnes::Uno().Espero(pid_, std::chrono::seconds(10));
    }
    pid_ = -1;
}

std::string CarpetaPropia(const std::string& nombre)
{
    static std::map<std::string, int> hechas;
    // Counts requests per name: "sqlite" gives "sqlite", then "sqlite2", then "sqlite3".
    const int n = ++hechas[nombre];
    return n == 1 ? nombre : nombre + std::to_string(n);
}

fs::path Busco(const std::vector<fs::path>& candidatos, const std::string& paquete)
{
    for (const fs::path& c : candidatos)
        if (fs::exists(c)) return c;
    throw FaltaPaquete("Falta " + candidatos.front().string() + ": instale el paquete " + paquete +
                       " (scripts/install-deps.sh)");
}

void CompruebaSalida(const Salida& s, const std::string& que)
{
    if (s.Estado == 0 && !s.Vencida) return;
    throw std::runtime_error(que + (s.Vencida ? " no terminó a tiempo" : " falló (" + std::to_string(s.Estado) + ")") +
                             ":\n" + s.Out + s.Err);
}

std::string FinDe(const fs::path& registro)
{
    std::istringstream in(LeoTexto(registro));
    std::deque<std::string> ultimas;
    for (std::string linea; std::getline(in, linea);) {
        ultimas.push_back(linea);
        // Keeps only the last 20 lines, the part of a log that explains a failed start.
        if (ultimas.size() > 20) ultimas.pop_front();
    }
    std::string r;
    for (const std::string& linea : ultimas) r += linea + "\n";
    return r;
}

Filas Tabulado(const std::string& texto)
{
    Filas filas;
    std::istringstream in(texto);
    std::string linea;
    while (std::getline(in, linea)) {
        std::vector<std::string> campos;
        std::size_t i = 0;
        // Splits on every tab: "a\t\tb" gives three fields with the middle one empty, and an empty
        // line gives a single empty field.
        for (auto tab = linea.find('\t'); tab != std::string::npos; tab = linea.find('\t', i)) {
            campos.push_back(linea.substr(i, tab - i));
            i = tab + 1;
        }
        campos.push_back(linea.substr(i));
        filas.push_back(std::move(campos));
    }
    return filas;
}

fs::path ArchivoSql(const std::string& sql)
{
    static int n = 0;
    // The counter persists across calls, so each batch of statements gets its own file:
    // sentencias1.sql, then sentencias2.sql.
    const fs::path ruta = Arnes::Uno().Carpeta() / ("sentencias" + std::to_string(++n) + ".sql");
    std::ofstream(ruta, std::ios::binary) << sql;
    return ruta;
}

}  // namespace tarvilo::prueba
