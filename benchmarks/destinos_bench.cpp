// Loads every table of an Access file into a live target through the
// targets' library, timed, and optionally reads every table back and checks
// it against the file. The tables are created here from a small table of
// the current releases' types, as the migration's dialects write them for
// the bench files; keys come with the table, before the rows, as in the
// scripts.
//
//   destinos_bench FILE.mdb TARGET [--verifico] [--claves-despues] [--password-file F]
//
// --claves-despues creates the tables without their primary keys and adds
// them after the rows, in the order a migration takes.
// Prints one line per table (rows, seconds) and the totals, with the peak
// memory of the process.
#include "access/origen_access.h"
#include "destinos/conexion.h"
#include "destinos/rasgos_destino.h"
#include "destinos/valores_destino.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>

namespace {

using namespace tarvilo;
using namespace tarvilo::destinos;
using Reloj = std::chrono::steady_clock;

// By engine (PostgreSQL, MariaDB, Firebird, SQLite) for each Access type.
struct Tipo {
    int Access;
    Valor::Clase Clase;
    const char* Nombres[4];
};
constexpr Tipo Tipos[] = {
    {tipo::Boolean, Valor::Clase::Booleano, {"BOOLEAN", "BOOLEAN", "BOOLEAN", "INTEGER"}},
    {tipo::Byte, Valor::Clase::Entero, {"SMALLINT", "TINYINT UNSIGNED", "SMALLINT", "INTEGER"}},
    {tipo::Integer, Valor::Clase::Entero, {"SMALLINT", "SMALLINT", "SMALLINT", "INTEGER"}},
    {tipo::Long, Valor::Clase::Entero, {"INTEGER", "INT", "INTEGER", "INTEGER"}},
    {tipo::BigInt, Valor::Clase::Entero, {"BIGINT", "BIGINT", "BIGINT", "INTEGER"}},
    {tipo::Currency, Valor::Clase::Moneda, {"NUMERIC(19,4)", "DECIMAL(19,4)", "NUMERIC(18,4)", "TEXT"}},
    {tipo::Decimal, Valor::Clase::Decimal, {"NUMERIC(%p,%s)", "DECIMAL(%p,%s)", "NUMERIC(%q,%s)", "TEXT"}},
    {tipo::Single, Valor::Clase::Simple, {"REAL", "FLOAT", "FLOAT", "REAL"}},
    {tipo::Double, Valor::Clase::Doble, {"DOUBLE PRECISION", "DOUBLE", "DOUBLE PRECISION", "REAL"}},
    {tipo::DateTime, Valor::Clase::Fecha, {"TIMESTAMP", "DATETIME", "TIMESTAMP", "TEXT"}},
    {tipo::DateTimeExt, Valor::Clase::FechaExtendida, {"TIMESTAMP(6)", "DATETIME(6)", "TIMESTAMP", "TEXT"}},
    {tipo::Text, Valor::Clase::Texto, {"VARCHAR(%n)", "VARCHAR(%n)", "VARCHAR(%n)", "TEXT"}},
    {tipo::Memo, Valor::Clase::Texto, {"TEXT", "LONGTEXT", "BLOB SUB_TYPE TEXT", "TEXT"}},
    {tipo::Binary, Valor::Clase::Binario,
     {"BYTEA", "VARBINARY(%n)", "VARCHAR(%n) CHARACTER SET OCTETS", "BLOB"}},
    {tipo::LongBinary, Valor::Clase::Binario, {"BYTEA", "LONGBLOB", "BLOB SUB_TYPE BINARY", "BLOB"}},
    {tipo::Guid, Valor::Clase::Guid, {"UUID", "CHAR(38)", "CHAR(38)", "TEXT"}},
};

std::string Reemplazo(std::string s, const std::string& que, const std::string& por)
{
    for (auto p = s.find(que); p != std::string::npos; p = s.find(que, p + por.size())) s.replace(p, que.size(), por);
    return s;
}

std::string Mayusculas(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct Creada {
    TablaDestino Tabla;
    std::vector<std::size_t> Campos;  // the Access fields, by column
    std::string Sql;
    std::string Clave;  // with --claves-despues: the statement that adds the key after the rows
};

Creada Preparo(const TableDef& t, MotorDestino m, bool clavesDespues)
{
    const RasgosDestino& r = RasgosDe(m);
    const int k = static_cast<int>(m);
    Creada c;
    c.Tabla.Nombre = Cito(r, Mayusculas(t.Name));
    std::string columnas;
    for (std::size_t i = 0; i < t.Fields.size(); ++i) {
        const Field& f = t.Fields[i];
        const Tipo* tipo = nullptr;
        for (const Tipo& x : Tipos)
            if (x.Access == f.Type) tipo = &x;
        if (tipo == nullptr) continue;
        std::string nombre = Reemplazo(Reemplazo(tipo->Nombres[k], "%n", std::to_string(std::max(f.Size, 1))), "%s",
                                       std::to_string(f.Scale));
        nombre = Reemplazo(Reemplazo(nombre, "%p", std::to_string(f.Precision)), "%q",
                           std::to_string(std::min<int>(f.Precision, 18)));
        const std::string columna = Cito(r, Mayusculas(f.Name));
        c.Tabla.Columnas.push_back({columna, tipo->Clase, nombre, static_cast<std::uint32_t>(f.Scale)});
        c.Campos.push_back(i);
        // Firebird adds a key only over columns that take no NULL.
        const bool enClave = std::any_of(t.Indexes.begin(), t.Indexes.end(), [&](const Index& x) {
            const std::string campos = ";" + x.Fields + ";";
            return x.Primary && (campos.find("+" + f.Name + ";") != std::string::npos ||
                                 campos.find("-" + f.Name + ";") != std::string::npos ||
                                 campos.find(";" + f.Name + ";") != std::string::npos);
        });
        columnas += (columnas.empty() ? "" : ", ") + columna + " " + nombre + (enClave ? " NOT NULL" : "");
    }
    for (const Index& x : t.Indexes) {
        if (!x.Primary) continue;
        std::string campos;
        for (std::size_t i = 0; i < x.Fields.size();) {
            auto fin = x.Fields.find(';', i);
            if (fin == std::string::npos) fin = x.Fields.size();
            std::string campo = x.Fields.substr(i, fin - i);
            if (!campo.empty() && (campo[0] == '+' || campo[0] == '-')) campo.erase(0, 1);
            if (!campo.empty()) campos += (campos.empty() ? "" : ", ") + Cito(r, Mayusculas(campo));
            i = fin + 1;
        }
        if (!clavesDespues) columnas += ", PRIMARY KEY (" + campos + ")";
        else if (m == MotorDestino::SQLite)
            c.Clave = "CREATE UNIQUE INDEX " + Cito(r, Mayusculas(t.Name) + "_PK") + " ON " + c.Tabla.Nombre + " (" + campos + ")";
        else c.Clave = "ALTER TABLE " + c.Tabla.Nombre + " ADD PRIMARY KEY (" + campos + ")";
    }
    c.Sql = "CREATE TABLE " + c.Tabla.Nombre + " (" + columnas + ")" +
            (m == MotorDestino::MariaDB ? " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4" : "");
    return c;
}

// The Access rows with only the columns created.
class Elegidas : public FilasTabla {
public:
    Elegidas(std::unique_ptr<FilasTabla> filas, const std::vector<std::size_t>& campos)
        : filas_(std::move(filas)), campos_(campos)
    {
    }
    bool Siguiente(std::vector<Valor>& fila) override
    {
        if (!filas_->Siguiente(todo_)) return false;
        fila.resize(campos_.size());
        for (std::size_t i = 0; i < campos_.size(); ++i) fila[i] = std::move(todo_[campos_[i]]);
        return true;
    }

private:
    std::unique_ptr<FilasTabla> filas_;
    const std::vector<std::size_t>& campos_;
    std::vector<Valor> todo_;
};

// An order-free fingerprint of a table's rows: their count, and the sum and
// the XOR of each row's hash in the compared form.
struct Huella {
    std::uint64_t Filas = 0, Suma = 0, Xor = 0;
    void Agrego(const std::vector<Valor>& fila)
    {
        std::string forma;
        for (const Valor& v : fila) forma += FormaComparable(v) + '\x1f';
        const std::uint64_t h = std::hash<std::string>{}(forma);
        ++Filas;
        Suma += h;
        Xor ^= h * 0x9E3779B97F4A7C15ULL;
    }
    bool operator==(const Huella&) const = default;
};

Huella HuellaDe(FilasTabla& filas)
{
    Huella h;
    std::vector<Valor> fila;
    while (filas.Siguiente(fila)) h.Agrego(fila);
    return h;
}

double Segundos(Reloj::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "Uso: destinos_bench ARCHIVO.mdb DESTINO [--verifico] [--claves-despues] [--password-file ARCHIVO]\n";
        return 2;
    }
    bool verifico = false, clavesDespues = false;
    Acceso acceso;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verifico") == 0) verifico = true;
        else if (std::strcmp(argv[i], "--claves-despues") == 0) clavesDespues = true;
        else if (std::strcmp(argv[i], "--password-file") == 0 && i + 1 < argc) acceso.Contrasena.Archivo = argv[++i];
    }
    try {
        const Destino destino = LeoDestino(argv[2]);
        OrigenAccess origen;
        auto access = origen.Abrir(argv[1], "");
        const auto inicio = Reloj::now();
        auto c = Conecto(destino, acceso);
        c->Empiezo();
        std::vector<std::pair<std::string, Creada>> tablas;
        for (const std::string& nombre : NombresListables(*access)) {
            Creada creada = Preparo(access->Tabla(nombre), destino.Motor, clavesDespues);
            if (c->ExisteTabla(creada.Tabla.Nombre)) c->Ejecuto("DROP TABLE " + creada.Tabla.Nombre);
            c->Ejecuto(creada.Sql, creada.Tabla.Nombre);
            tablas.emplace_back(nombre, std::move(creada));
        }
        std::uint64_t total = 0;
        for (const auto& [nombre, creada] : tablas) {
            const auto t0 = Reloj::now();
            Elegidas filas(access->Filas(nombre), creada.Campos);
            const std::uint64_t n = c->Cargo(creada.Tabla, filas);
            total += n;
            std::printf("%-24s %8llu filas %7.2f s\n", nombre.c_str(), static_cast<unsigned long long>(n),
                        Segundos(Reloj::now() - t0));
        }
        for (const auto& [nombre, creada] : tablas)
            if (!creada.Clave.empty()) c->Ejecuto(creada.Clave, creada.Tabla.Nombre);
        c->Confirmo();
        const auto cargado = Reloj::now();
        std::printf("carga: %llu filas en %.2f s\n", static_cast<unsigned long long>(total), Segundos(cargado - inicio));
        if (verifico) {
            int malas = 0;
            for (const auto& [nombre, creada] : tablas) {
                Elegidas leidas(access->Filas(nombre), creada.Campos);
                const Huella esperada = HuellaDe(leidas);
                const Huella hallada = HuellaDe(*c->Leo(creada.Tabla));
                if (!(esperada == hallada)) {
                    ++malas;
                    std::printf("%s: difiere (%llu filas leídas, %llu en el destino)\n", nombre.c_str(),
                                static_cast<unsigned long long>(esperada.Filas),
                                static_cast<unsigned long long>(hallada.Filas));
                }
            }
            std::printf("carga y verificación: %.2f s%s\n", Segundos(Reloj::now() - inicio),
                        malas ? "" : ", todas las filas iguales");
            if (malas) return 1;
        }
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        std::printf("memoria máxima: %ld MB\n", uso.ru_maxrss / 1024);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
