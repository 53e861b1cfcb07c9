#include "equivalences/editor.h"

#include "model/texto.h"

#include <charconv>
#include <stdexcept>

namespace tarvilo {

namespace {

// The drop-down lists; engines 0 and 1 share theirs, as do 3 and 4.
constexpr std::array<std::string_view, 18> TiposSqlServer{"BIT", "BINARY", "IMAGE", "TINYINT", "SMALLINT", "INT",
    "DECIMAL", "NUMERIC", "REAL", "FLOAT", "SMALLDATETIME", "DATETIME", "TIMESTAMP", "CHAR", "VARCHAR", "TEXT",
    "SMALLMONEY", "MONEY"};
constexpr std::array<std::string_view, 7> TiposOracle{"NVARCHAR2", "VARCHAR2", "LONG", "NUMBER", "DATE", "RAW",
    "LONG RAW"};
constexpr std::array<std::string_view, 23> TiposSqlBase{"BIT", "BINARY", "LONG BINARY", "IMAGE", "TINYINT",
    "SMALLINT", "INT", "BIGINT", "DECIMAL", "NUMERIC", "REAL", "FLOAT", "SMALLDATETIME", "DATE", "DATETIME", "TIME",
    "TIMESTAMP", "CHAR", "VARCHAR", "LONG VARCHAR", "TEXT", "SMALLMONEY", "MONEY"};
constexpr std::array<std::string_view, 11> TiposMySql{"INT", "BINARY", "SMALLINT", "BIGINT", "DECIMAL", "NUMERIC",
    "FLOAT", "DOUBLE", "DATETIME", "CHAR", "VARCHAR"};
constexpr std::array<std::string_view, 9> TiposInterBase{"INTEGER", "SMALLINT", "DECIMAL", "NUMERIC", "FLOAT",
    "DOUBLE PRECISION", "TIMESTAMP", "CHAR", "VARCHAR"};
constexpr std::array<std::string_view, 8> TiposPervasive{"BINARY", "INTEGER", "DECIMAL", "FLOAT", "DOUBLE",
    "TIMESTAMP", "CHAR", "VARCHAR"};
constexpr std::array<std::string_view, 17> TiposPostgres{"BIT", "BOOLEAN", "SERIAL", "INTEGER", "INT2", "INT4",
    "INT8", "NUMERIC", "FLOAT4", "FLOAT8", "TIME", "DATE", "TIMESTAMP", "CHAR", "VARCHAR", "TEXT", "MONEY"};
constexpr std::array<std::string_view, 5> TiposProgress{"CHARACTER", "INTEGER", "DECIMAL", "DATE", "LOGICAL"};
constexpr std::array<std::string_view, 10> TiposDb2{"INTEGER", "SMALLINT", "BIGINT", "DECIMAL", "NUMERIC", "FLOAT",
    "DOUBLE", "TIMESTAMP", "CHAR", "VARCHAR"};

void ValidoMotor(int motor)
{
    if (motor < 0 || motor >= CantidadMotores)
        throw std::out_of_range("motor de base de datos inexistente: " + std::to_string(motor));
}

}  // namespace

std::string MarcadorDeFila(int fila) { return std::to_string(fila); }

std::optional<int> FilaDeMarcador(std::string_view marcador)
{
    const std::string_view texto = Recortar(marcador);
    int fila = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), fila);
    if (texto.empty() || error != std::errc{} || fin != texto.data() + texto.size()) return std::nullopt;
    return fila;
}

BufferFilas::BufferFilas(int capacidad, int columnas)
    : Capacidad(capacidad), Columnas(columnas), Marcadores(capacidad),
      Celdas(capacidad, std::vector<std::string>(columnas))
{
}

void LeoFilasGrilla(std::span<const FilaGrilla> filas, BufferFilas& buffer, std::optional<std::string_view> inicio,
                    bool haciaAtras)
{
    buffer.Filas = 0;
    const int ultima = static_cast<int>(filas.size()) - 1;
    const int paso = haciaAtras ? -1 : 1;
    int p = haciaAtras ? ultima + 1 : -1;
    if (inicio) {
        const auto fila = FilaDeMarcador(*inicio);
        if (!fila) return;  // not a bookmark this grid was given
        p = *fila;
    }
    for (int i = 0; i < buffer.Capacidad; ++i) {
        p += paso;
        if (p < 0 || p > ultima) break;
        buffer.Marcadores[i] = MarcadorDeFila(p);
        // A buffer wider than the rows keeps its extra cells empty.
        for (int j = 0; j < buffer.Columnas; ++j) buffer.Celdas[i][j] = j < 2 ? filas[p][j] : std::string();
        buffer.Filas = i + 1;
    }
}

bool GraboFilaGrilla(std::span<FilaGrilla> filas, std::string_view marcador,
                     const std::vector<std::optional<std::string>>& valores)
{
    const auto fila = FilaDeMarcador(marcador);
    if (!fila || *fila < 0 || *fila >= static_cast<int>(filas.size())) return false;
    for (std::size_t j = 1; j < valores.size() && j < 2; ++j)
        if (valores[j]) filas[*fila][j] = *valores[j];
    return true;
}

std::span<const std::string_view> ListaTiposMotor(int Cual)
{
    switch (Cual) {
    case 0:
    case 1: return TiposSqlServer;
    case 2: return TiposOracle;
    case 3:
    case 4: return TiposSqlBase;
    case 5: return TiposMySql;
    case 6: return TiposInterBase;
    case 7: return TiposPervasive;
    case 8: return TiposPostgres;
    case 9: return TiposProgress;
    case 10: return TiposDb2;
    }
    return {};
}

EditorEquivalencias::EditorEquivalencias(Configuracion& configuracion, int motor)
    : configuracion_(configuracion), motor_((ValidoMotor(motor), motor))
{
    CargoTabla(1);
}

void EditorEquivalencias::CargoTabla(int Colu)
{
    const int columna = Colu == 0 ? 0 : 1;
    filas_ = {};
    for (int r = 0; r < FilasEditables; ++r) {
        filas_[r][0] = NombreTipoAccess(r);
        filas_[r][1] = configuracion_.Equivalencias(motor_, r, columna);
    }
}

TextosOracle EditorEquivalencias::TextosIniciales() const
{
    if (!EsOracle()) return {};
    return {std::string(Recortar(configuracion_.Esquema)), std::string(Recortar(configuracion_.TablespaceTablas)),
            std::string(Recortar(configuracion_.TablespaceIndices))};
}

void EditorEquivalencias::Aceptar(const TextosOracle& cajas)
{
    if (EsOracle()) {
        configuracion_.TablespaceTablas = Recortar(cajas.Tablas);
        configuracion_.TablespaceIndices = Recortar(cajas.Indices);
        configuracion_.Esquema = Recortar(cajas.Esquema);
    }
    for (int r = 0; r < FilasEditables; ++r) configuracion_.Equivalencias(motor_, r, 1) = filas_[r][1];
}

}  // namespace tarvilo
