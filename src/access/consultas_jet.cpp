#include "access/consultas_jet.h"

#include "access/errores_access.h"
#include "access/lector_filas.h"
#include "access/texto_jet.h"
#include "access/valor_largo.h"
#include "model/esquema.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tarvilo {

namespace {

// MSysObjects.Type of a saved query.
constexpr long TipoConsultaGuardada = 5;

// What each row of a query is, by its Attribute.
namespace atributo {
constexpr int Inicio = 0;
constexpr int Tipo = 1;
constexpr int Parametro = 2;
constexpr int Opciones = 3;
constexpr int BaseOrigen = 4;
constexpr int Tabla = 5;
constexpr int Columna = 6;
constexpr int Combinacion = 7;
constexpr int Where = 8;
constexpr int GroupBy = 9;
constexpr int Having = 10;
constexpr int OrderBy = 11;
constexpr int Fin = 255;
}  // namespace atributo

// The bits of the options row's Flag.
constexpr int OpcionTodos = 0x01;
constexpr int OpcionDistinct = 0x02;
constexpr int OpcionOwnerAccess = 0x04;
constexpr int OpcionDistinctRow = 0x08;
constexpr int OpcionTop = 0x10;
constexpr int OpcionPercent = 0x20;
// In a union, the options row's bit for UNION without ALL.
constexpr int UnionSinRepetidas = 0x02;
// The Flag of an append query's column whose expression is a value to add.
constexpr int ColumnaValor = 0x8000;
// The Flag of a crosstab's columns and of its GROUP BY entries.
constexpr int CruzadaValor = 0;
constexpr int CruzadaPivot = 1;
constexpr int CruzadaFila = 2;
// A union keeps each of its SELECTs as a table row of this name and its number.
constexpr std::string_view ParteUnion = "X7YZ_____";

// The type row's Flag numbers the kinds otherwise than DAO.
std::optional<int> TipoDeFila(int flag)
{
    switch (flag) {
    case 1: return consulta::Seleccion;
    case 2: return consulta::CreacionTabla;
    case 3: return consulta::DatosAnexados;
    case 4: return consulta::Actualizacion;
    case 5: return consulta::Eliminacion;
    case 6: return consulta::ReferenciasCruzadas;
    case 7: return consulta::DefinicionDatos;
    case 8: return consulta::PasoATraves;
    case 9: return consulta::Union;
    default: return std::nullopt;
    }
}

// MSysObjects' Flags of a query keep its kind in their second hex digit,
// as DAO numbers it; the bits below it say other things (hidden...).
std::optional<int> TipoDeFlags(std::int32_t flags)
{
    const int tipo = flags & 0xF0;
    if (!NombreTipoConsulta(tipo)) return std::nullopt;
    return tipo;
}

// Jet refuses control characters in names, and a name is text.
bool EsNombre(const std::string& nombre)
{
    if (!g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr)) return false;
    for (const char* p = nombre.c_str(); *p != '\0'; p = g_utf8_next_char(p))
        if (g_unichar_iscntrl(g_utf8_get_char(p))) return false;
    return true;
}

bool NombreValido(const ObjetoConsulta& o) { return !o.Nombre.empty() && EsNombre(o.Nombre); }

// A query whose name the catalog lost is named by its Id, the one thing of it the catalog still says.
std::string NombreDe(const ObjetoConsulta& o) { return NombreValido(o) ? o.Nombre : "#" + std::to_string(o.Id); }

// Why a query's rows cannot be understood.
struct Ilegible {
    std::string Motivo;
};

// A query that keeps only its name, its kind when known, and why.
Consulta ConProblema(std::string nombre, int tipo, std::string problema)
{
    Consulta c;
    c.Name = std::move(nombre);
    c.Type = tipo;
    c.Problema = std::move(problema);
    return c;
}

class Armado {
public:
    Armado(const ObjetoConsulta& objeto, const std::vector<const FilaConsulta*>& filas)
    {
        c_.Name = objeto.Nombre;
        c_.Type = consulta::Desconocida;
        try {
            Leo(objeto, filas);
        } catch (const Ilegible& e) {
            c_ = ConProblema(objeto.Nombre, c_.Type, e.Motivo);
        }
    }

    Consulta Leida() && { return std::move(c_); }

private:
    [[noreturn]] static void Danio(const std::string& que) { throw Ilegible{que}; }

    void Leo(const ObjetoConsulta& objeto, const std::vector<const FilaConsulta*>& filas)
    {
        for (const FilaConsulta* f : filas) {
            if (!f->Danio.empty()) Danio("tiene en MSysQueries una fila que " + f->Danio);
            switch (f->Attribute) {
            case atributo::Inicio:
            case atributo::Fin: break;
            case atributo::Tipo: Unica(tipo_, f, "su tipo"); break;
            case atributo::Opciones: Unica(opciones_, f, "sus opciones"); break;
            case atributo::BaseOrigen: Unica(base_, f, "la base de datos de sus tablas"); break;
            case atributo::Where: Unica(where_, f, "WHERE"); break;
            case atributo::Having: Unica(having_, f, "HAVING"); break;
            case atributo::Parametro:
            case atributo::Tabla:
            case atributo::Columna:
            case atributo::Combinacion:
            case atributo::GroupBy:
            case atributo::OrderBy: porAtributo_[f->Attribute].push_back(f); break;
            default:
                Danio("tiene en MSysQueries una fila de una clase desconocida (Attribute " +
                      std::to_string(f->Attribute) + ")");
            }
        }
        // Access leaves the type row out of some queries (the row sources of
        // forms and reports among them) and says their kind in the catalog.
        if (tipo_ != nullptr) {
            const auto tipo = TipoDeFila(tipo_->Flag);
            if (!tipo) Danio("es de un tipo que Access no tiene (" + std::to_string(tipo_->Flag) + ")");
            c_.Type = *tipo;
        } else {
            const auto tipo = TipoDeFlags(objeto.Flags);
            if (!tipo) Danio("es de un tipo que Access no tiene (" + std::to_string(objeto.Flags & 0xF0) + ")");
            c_.Type = *tipo;
        }
        Armo();
        if (const auto falta = FaltaEnConsulta(c_)) Danio(*falta);
    }

    void Unica(const FilaConsulta*& fila, const FilaConsulta* f, const std::string& que)
    {
        if (fila != nullptr) Danio("tiene en MSysQueries dos filas de " + que);
        fila = f;
    }

    const std::vector<const FilaConsulta*>& Filas(int atributo) { return porAtributo_[atributo]; }

    static std::string Nombre(const std::string& nombre, const std::string& de)
    {
        if (!EsNombre(nombre)) Danio("tiene en MSysQueries " + de + " con un nombre que no es válido");
        return nombre;
    }

    void Armo()
    {
        const int t = c_.Type;
        // The statement and the table written live in the type row; without
        // it the query lacks them, as FaltaEnConsulta says.
        if (tipo_ != nullptr && (t == consulta::DefinicionDatos || t == consulta::PasoATraves)) {
            c_.Sql = tipo_->Expression;
            if (t == consulta::PasoATraves) c_.Connect = tipo_->Name1;
        }
        if (tipo_ != nullptr && (t == consulta::DatosAnexados || t == consulta::CreacionTabla)) {
            c_.Destino = Nombre(tipo_->Name1, "la tabla de destino");
            c_.BaseDestino = tipo_->Name2;
            c_.TipoBaseDestino = tipo_->Expression;
        }
        Opciones();
        for (const FilaConsulta* f : Filas(atributo::Parametro)) {
            ParametroConsulta p{Nombre(f->Name1, "un parámetro"), static_cast<std::int16_t>(f->Flag)};
            if (p.Type == tipo::Text && f->Extra > 0) p.Size = static_cast<std::int32_t>(f->Extra);
            c_.Parametros.push_back(std::move(p));
        }
        if (base_ != nullptr) {
            c_.BaseOrigen = base_->Name1;
            c_.TipoBaseOrigen = base_->Expression;
        }
        for (const FilaConsulta* f : Filas(atributo::Tabla)) {
            if (t == consulta::Union) {
                if (!f->Name2.starts_with(ParteUnion)) Danio("es una unión con una tabla que no es una de sus consultas");
                c_.PartesUnion.push_back(f->Expression);
                continue;
            }
            c_.Tablas.push_back({Nombre(f->Name1, "una tabla"), Nombre(f->Name2, "una tabla"), f->Expression});
        }
        Columnas();
        for (const FilaConsulta* f : Filas(atributo::Combinacion))
            c_.Combinaciones.push_back(
                {f->Flag, Nombre(f->Name1, "una combinación"), Nombre(f->Name2, "una combinación"), f->Expression});
        if (where_ != nullptr) c_.Where = where_->Expression;
        for (const FilaConsulta* f : Filas(atributo::GroupBy))
            // A crosstab groups by its column headings too, which PIVOT says.
            if (t != consulta::ReferenciasCruzadas || f->Flag != CruzadaPivot) c_.GroupBy.push_back(f->Expression);
        if (having_ != nullptr) c_.Having = having_->Expression;
        for (const FilaConsulta* f : Filas(atributo::OrderBy)) {
            const std::string sentido = Mayusculas(f->Name1);
            if (!sentido.empty() && sentido != "A" && sentido != "D")
                Danio("ordena por " + f->Expression + " en un sentido que Access no tiene");
            c_.OrderBy.push_back({f->Expression, sentido == "D"});
        }
    }

    void Opciones()
    {
        // Data definition and pass-through statements take no options.
        if (c_.Type == consulta::DefinicionDatos || c_.Type == consulta::PasoATraves) return;
        // No row of options is a row without any: a union without it keeps its repeated rows.
        const int bits = opciones_ != nullptr ? opciones_->Flag : 0;
        if (c_.Type == consulta::Union) {
            c_.UnionAll = (bits & UnionSinRepetidas) == 0;
            return;
        }
        c_.Todos = (bits & OpcionTodos) != 0;
        c_.Distinct = (bits & OpcionDistinct) != 0;
        c_.OwnerAccess = (bits & OpcionOwnerAccess) != 0;
        c_.DistinctRow = (bits & OpcionDistinctRow) != 0;
        if ((bits & OpcionTop) != 0) {
            c_.Top = opciones_->Name1;
            if (c_.Top.empty()) Danio("tiene TOP sin su número");
        }
        c_.Percent = (bits & OpcionPercent) != 0;
    }

    void Columnas()
    {
        bool valores = false, otras = false;
        for (const FilaConsulta* f : Filas(atributo::Columna)) {
            ColumnaConsulta col{f->Expression, Nombre(f->Name1, "una columna"), f->Name2};
            if (c_.Type == consulta::ReferenciasCruzadas) {
                ColumnaConsulta* unica = f->Flag == CruzadaValor ? &c_.Transform
                                         : f->Flag == CruzadaPivot ? &c_.Pivot
                                                                   : nullptr;
                if (unica != nullptr) {
                    if (!unica->Expression.empty())
                        Danio(std::string("tiene dos columnas de ") + (f->Flag == CruzadaValor ? "TRANSFORM" : "PIVOT"));
                    *unica = std::move(col);
                    continue;
                }
                if (f->Flag != CruzadaFila)
                    Danio("tiene una columna de un papel que Access no tiene (" + std::to_string(f->Flag) + ")");
            }
            if (c_.Type == consulta::DatosAnexados) ((f->Flag & ColumnaValor) != 0 ? valores : otras) = true;
            c_.Columnas.push_back(std::move(col));
        }
        if (valores && otras) Danio("anexa a la vez valores y columnas de sus tablas");
        c_.Valores = valores;
    }

    Consulta c_;
    const FilaConsulta* tipo_ = nullptr;
    const FilaConsulta* opciones_ = nullptr;
    const FilaConsulta* base_ = nullptr;
    const FilaConsulta* where_ = nullptr;
    const FilaConsulta* having_ = nullptr;
    std::map<int, std::vector<const FilaConsulta*>> porAtributo_;
};

// Where the rows of a table lie, libmdb leaves each field on its column, on
// the row's page.
std::vector<std::uint8_t> Campo(const ArchivoJet& archivo, MdbHandle* mdb, const MdbColumn* col)
{
    if (col->cur_value_len == 0) return {};
    const auto inicio = static_cast<std::size_t>(col->cur_value_start);
    const auto largo = static_cast<std::size_t>(col->cur_value_len);
    if (col->cur_value_start < 0 || col->cur_value_len < 0 || inicio + largo > archivo.TamPagina())
        throw ErrorFormato(archivo.Ruta());
    return {mdb->pg_buf + inicio, mdb->pg_buf + inicio + largo};
}

}  // namespace

std::vector<Consulta> ArmoConsultas(const std::vector<ObjetoConsulta>& objetos, std::vector<FilaConsulta> filas)
{
    std::map<long, std::vector<const FilaConsulta*>> porId;
    std::map<long, int> veces;
    for (const ObjetoConsulta& o : objetos) {
        porId.try_emplace(o.Id);
        ++veces[o.Id];
    }
    for (const FilaConsulta& f : filas)
        if (const auto it = porId.find(f.ObjectId); it != porId.end()) it->second.push_back(&f);
    std::vector<Consulta> consultas;
    for (const ObjetoConsulta& o : objetos) {
        const std::string id = std::to_string(o.Id);
        if (!NombreValido(o)) {
            consultas.push_back(ConProblema(NombreDe(o), consulta::Desconocida, "tiene en el catálogo un nombre que no es válido"));
            continue;
        }
        // Rows that two queries claim are neither's for sure.
        if (veces[o.Id] > 1) {
            consultas.push_back(
                ConProblema(o.Nombre, consulta::Desconocida, "comparte su Id (" + id + ") con otra consulta del catálogo"));
            continue;
        }
        auto& suyas = porId[o.Id];
        if (suyas.empty()) {
            consultas.push_back(ConProblema(o.Nombre, consulta::Desconocida, "no tiene filas en MSysQueries"));
            continue;
        }
        // Jet reads them through the index on ObjectId, Attribute and Order.
        std::stable_sort(suyas.begin(), suyas.end(), [](const FilaConsulta* a, const FilaConsulta* b) {
            if (a->Attribute != b->Attribute) return a->Attribute < b->Attribute;
            return std::lexicographical_compare(a->Order.begin(), a->Order.end(), b->Order.begin(), b->Order.end());
        });
        consultas.push_back(Armado(o, suyas).Leida());
    }
    return consultas;
}

namespace {

// Every row of MSysQueries, each with its values or with why they cannot be read.
std::vector<FilaConsulta> LeoFilasConsultas(const ArchivoJet& archivo, MdbHandle* mdb, MdbCatalogEntry& consultas)
{
    std::vector<FilaConsulta> filas;
    LectorFilas lector(archivo, consultas, {"ObjectId", "Attribute", "Name1", "Name2", "Flag"});
    // The expression is a memo, read through its place rather than by libmdb.
    const MdbColumn* orden = lector.SinEnlazar("Order");
    const MdbColumn* expresion = lector.SinEnlazar("Expression");
    const MdbColumn* extra = lector.SinEnlazar("LvExtra");  // Jet 3 has none
    if (orden == nullptr || expresion == nullptr)
        throw ErrorDanio(archivo.Ruta(), "la tabla MSysQueries no tiene sus columnas Order y Expression");
    while (lector.Siguiente()) {
        FilaConsulta f;
        f.ObjectId = lector.Numero(0);
        f.Attribute = static_cast<int>(lector.Numero(1));
        f.Name1 = lector.Texto(2);
        f.Name2 = lector.Texto(3);
        // The Flag is a 16-bit field whose bits count, the sign bit among them.
        f.Flag = static_cast<std::uint16_t>(lector.Numero(4));
        try {
            f.Order = Campo(archivo, mdb, orden);
            if (const auto campo = Campo(archivo, mdb, expresion); !campo.empty()) {
                const auto valor = LeoValorLargo(archivo, campo);
                // Jet 3 code-page bytes grow to at most 3 UTF-8 bytes each, UTF-16 to 1.5 per byte.
                f.Expression = TextoJet(mdb, reinterpret_cast<const char*>(valor.data()), valor.size(),
                                        valor.size() * 3 + 3);
            }
        } catch (const ErrorJet& e) {
            if (!EsDanio(e)) throw;
            f.Danio = "no se puede leer (" + DetalleDe(e) + ")";
        }
        if (extra != nullptr) {
            const auto campo = Campo(archivo, mdb, extra);
            if (campo.size() == 4)
                f.Extra = static_cast<std::int32_t>(campo[0] | (campo[1] << 8) | (campo[2] << 16) |
                                                    (static_cast<std::uint32_t>(campo[3]) << 24));
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

}  // namespace

std::vector<Consulta> LeoConsultas(const ArchivoJet& archivo, MdbHandle* mdb, MdbCatalogEntry& catalogo,
                                   MdbCatalogEntry* consultas, const std::function<std::string()>& aviso)
{
    std::vector<ObjetoConsulta> objetos;
    {
        LectorFilas lector(archivo, catalogo, {"Id", "Name", "Type", "Flags"});
        while (lector.Siguiente())
            if (lector.Numero(2) == TipoConsultaGuardada)
                objetos.push_back({lector.Numero(0), lector.Texto(1), static_cast<std::int32_t>(lector.Numero(3))});
    }
    // Damage in MSysQueries is the queries' own: each keeps its name.
    const auto todasCon = [&](const std::string& problema) {
        std::vector<Consulta> todas;
        for (const ObjetoConsulta& o : objetos) todas.push_back(ConProblema(NombreDe(o), consulta::Desconocida, problema));
        return todas;
    };
    if (objetos.empty()) return {};
    if (consultas == nullptr) return todasCon("no se puede leer: el catálogo no tiene la tabla de sistema MSysQueries");
    try {
        std::vector<FilaConsulta> filas = LeoFilasConsultas(archivo, mdb, *consultas);
        if (const std::string dijo = aviso(); !dijo.empty())
            return todasCon("no se puede leer: libmdb avisó «" + dijo + "» al leer MSysQueries");
        return ArmoConsultas(objetos, std::move(filas));
    } catch (const ErrorJet& e) {
        if (!EsDanio(e)) throw;
        return todasCon("no se puede leer: " + DetalleDe(e));
    }
}

}  // namespace tarvilo
