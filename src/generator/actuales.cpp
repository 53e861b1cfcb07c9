// What the scripts for the engines' current releases write differently: the
// type of each field, the translation of Access default expressions, and
// the MySQL columns that must leave the row for InnoDB to take it.
#include "generator/escritores.h"
#include "generator/nombres.h"
#include "model/texto.h"

#include <algorithm>
#include <cctype>

namespace tarvilo {

namespace {

std::string Reemplazo(std::string plantilla, std::string_view marca, std::string_view valor)
{
    for (auto p = plantilla.find(marca); p != std::string::npos; p = plantilla.find(marca, p + valor.size()))
        plantilla.replace(p, marca.size(), valor);
    return plantilla;
}

std::string EnMinusculas(std::string_view s)
{
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool EsNumero(std::string_view v)
{
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
    std::size_t digitos = 0;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i, ++digitos;
    if (i < v.size() && v[i] == '.') {
        ++i;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i, ++digitos;
    }
    if (digitos == 0) return false;
    if (i < v.size() && (v[i] == 'E' || v[i] == 'e')) {
        ++i;
        if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
        const std::size_t ini = i;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
        if (i == ini) return false;
    }
    return i == v.size();
}

bool EsSi(std::string_view v)
{
    const std::string m = EnMinusculas(v);
    return m == "yes" || m == "true" || m == "on";
}

bool EsNo(std::string_view v)
{
    const std::string m = EnMinusculas(v);
    return m == "no" || m == "false" || m == "off";
}

bool EsNumericoAccess(int type)
{
    return type == tipo::Byte || type == tipo::Integer || type == tipo::Long || type == tipo::Currency ||
           type == tipo::Single || type == tipo::Double || type == tipo::Decimal;
}

// Decimal precision and scale as the engine can hold them.
std::pair<int, int> PrecisionEscala(int cual, const Field& campo)
{
    const int precision = campo.Precision == 0 ? 18 : campo.Precision;  // Access's own default
    const int p = std::min(precision, PrecisionMaxima(cual));
    return {p, std::min<int>(campo.Scale, p)};
}

// Bytes of a column in an InnoDB row of utf8mb4 text: inline, and as the
// 65,535-byte limit counts it. Columns longer than 255 bytes may leave the
// page, and then only a pointer stays.
struct Huella {
    std::size_t EnPagina;
    std::size_t EnFila;
    bool Variable;
};

Huella HuellaMySql(const Field& campo)
{
    constexpr std::size_t Puntero = 42;
    const auto variable = [&](std::size_t bytes) {
        return Huella{bytes > 255 ? Puntero : bytes, bytes + (bytes > 255 ? 2 : 1), true};
    };
    switch (campo.Type) {
    case tipo::Boolean:
    case tipo::Byte: return {1, 1, false};
    case tipo::Integer: return {2, 2, false};
    case tipo::Long:
    case tipo::Single: return {4, 4, false};
    case tipo::Double:
    case tipo::DateTime: return {8, 8, false};
    case tipo::Currency: return {9, 9, false};
    case tipo::Decimal: return {16, 16, false};
    case tipo::Guid: return variable(152);
    case tipo::Text: return variable(4 * static_cast<std::size_t>(std::max(campo.Size, 0)));
    case tipo::Binary: return variable(static_cast<std::size_t>(std::max(campo.Size, 0)));
    default: return {Puntero, 12, true};  // Memo, OLE object: TEXT and BLOB types
    }
}

bool EnAlgunIndice(const TableDef& tdf, const std::string& nombre)
{
    for (const Index& idx : tdf.Indexes)
        for (const ColumnaClave& col : ColumnasDe(idx.Fields))
            if (col.Nombre == nombre) return true;
    return false;
}

}  // namespace

std::optional<int> FilaActual(const Field& campo)
{
    if (campo.Type == tipo::Decimal) return FilaDecimal;
    if (campo.Type == tipo::Guid) return FilaGuid;
    return FilaDeTipo(campo.Type);
}

bool UsaTipoActual(const Contexto& c, int fila)
{
    return c.R.Moderno && (fila >= FilasEquivalencia || !c.Config.Equivalencias.Propia(c.Cual, fila));
}

std::string TipoActual(const Contexto& c, const Field& campo, int fila)
{
    std::string tipo(TipoModerno(c.Cual, fila));
    const int largo = campo.Size > 0 ? campo.Size : 255;
    tipo = Reemplazo(std::move(tipo), "%n", std::to_string(largo));
    const auto [p, s] = PrecisionEscala(c.Cual, campo);
    tipo = Reemplazo(std::move(tipo), "%p", std::to_string(p));
    return Reemplazo(std::move(tipo), "%s", std::to_string(s));
}

DefectoTraducido TraduzcoDefecto(const Contexto& c, const Field& campo, std::string_view tipoEscrito)
{
    std::string_view v = Recortar(campo.DefaultValue);
    if (EmpiezaCon(v, "=")) v = Recortar(v.substr(1));
    const RasgosMotor& r = c.R;
    if (campo.Type == tipo::Text || campo.Type == tipo::Memo) return {ValorDefaultValue(c.Cual, campo), ""};
    if (campo.Type == tipo::Boolean) {
        const bool booleano = EmpiezaCon(tipoEscrito, "BOOL");
        if (EsSi(v) || (EsNumero(v) && std::stod(std::string(v)) != 0)) return {booleano ? "TRUE" : "1", ""};
        if (EsNo(v) || EsNumero(v)) return {booleano ? "FALSE" : "0", ""};
    } else if (EsNumericoAccess(campo.Type)) {
        if (EsNumero(v)) return {std::string(EmpiezaCon(v, "+") ? v.substr(1) : v), ""};
        if (EsNo(v)) return {"0", ""};
        if (EsSi(v) && campo.Type != tipo::Byte) return {"-1", ""};  // Access's True
    } else if (campo.Type == tipo::DateTime) {
        const std::string m = EnMinusculas(v);
        const std::string_view expresion = m == "now()" ? r.Ahora : m == "date()" ? r.Hoy : m == "time()" ? r.HoraActual
                                                                                                          : "";
        if (!expresion.empty()) return {std::string(expresion), ""};
        if (m == "now()" || m == "date()" || m == "time()") return {"", "sin equivalente en este motor"};
    }
    return {"", "sin traducción segura"};
}

std::vector<bool> ColumnasATexto(const Contexto& c, const TableDef& tdf)
{
    std::vector<bool> aTexto(tdf.Fields.size(), false);
    if (!c.R.Moderno || !c.R.IndicesEnLinea) return aTexto;
    std::vector<Huella> huellas;
    for (const Field& campo : tdf.Fields) huellas.push_back(HuellaMySql(campo));
    const auto cabe = [&] {
        std::size_t enPagina = 5 + 13 + 6 + (tdf.Fields.size() + 7) / 8, enFila = 0;
        for (const Huella& h : huellas) {
            enPagina += h.EnPagina + (h.Variable ? 2 : 0);
            enFila += h.EnFila;
        }
        return enPagina <= 8000 && enFila <= 65000;
    };
    while (!cabe()) {
        std::size_t mayor = tdf.Fields.size();
        for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
            const Field& f = tdf.Fields[i];
            if (f.Type != tipo::Text || aTexto[i] || EnAlgunIndice(tdf, f.Name)) continue;
            if (mayor == tdf.Fields.size() || f.Size > tdf.Fields[mayor].Size) mayor = i;
        }
        if (mayor == tdf.Fields.size()) break;
        aTexto[mayor] = true;
        huellas[mayor] = {42, 12, true};
    }
    return aTexto;
}

std::vector<bool> ColumnasLargas(const Contexto& c, const TableDef& tdf)
{
    std::vector<bool> largas = ColumnasATexto(c, tdf);
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const Field& f = tdf.Fields[i];
        if ((f.Type == tipo::Memo || f.Type == tipo::LongBinary) && UsaTipoActual(c, *FilaDeTipo(f.Type)))
            largas[i] = true;
    }
    return largas;
}

std::vector<std::string> NotasActuales(const Contexto& c, const TableDef& tdf, const NombresTabla& n)
{
    std::vector<std::string> notas;
    if (!c.R.Moderno) return notas;
    for (std::size_t i = 0; i < tdf.Fields.size(); ++i) {
        const Field& campo = tdf.Fields[i];
        const auto fila = FilaActual(campo);
        if (!fila) continue;
        if (campo.Type == tipo::Decimal && campo.Precision > PrecisionMaxima(c.Cual))
            notas.push_back("Precisión de " + n.Columnas[i] + " reducida de " + std::to_string(campo.Precision) +
                            " a " + std::to_string(PrecisionMaxima(c.Cual)) + ": la mayor de este motor");
        if (Recortar(campo.DefaultValue).empty() || EsAutonumerico(campo)) continue;
        const std::string tipo = UsaTipoActual(c, *fila) ? TipoActual(c, campo, *fila)
                                                         : c.Config.Equivalencias.Actual(c.Cual, *fila);
        const DefectoTraducido d = TraduzcoDefecto(c, campo, tipo);
        if (d.Valor.empty())
            notas.push_back("Valor predeterminado omitido en " + n.Columnas[i] + ": " + campo.DefaultValue + " (" +
                            d.Motivo + ")");
    }
    const std::vector<bool> aTexto = ColumnasATexto(c, tdf);
    std::string cambiadas;
    for (std::size_t i = 0; i < aTexto.size(); ++i)
        if (aTexto[i]) cambiadas += (cambiadas.empty() ? "" : ", ") + n.Columnas[i];
    if (!cambiadas.empty())
        notas.push_back("Columnas escritas como TEXT para que la fila quepa en InnoDB: " + cambiadas);
    return notas;
}

}  // namespace tarvilo
