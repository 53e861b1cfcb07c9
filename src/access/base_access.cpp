#include "access/base_access.h"

#include "access/consultas_jet.h"
#include "access/errores_access.h"
#include "access/lector_filas.h"
#include "access/propiedades.h"
#include "access/silencio_libmdb.h"
#include "access/texto_jet.h"
#include "access/tipos_jet.h"
#include "access/valor_largo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

namespace tarvilo {

namespace {

constexpr std::uint32_t PaginaCatalogo = 2;
// MSysObjects.Type of a local table; linked tables (4 and 6) keep their definition elsewhere.
constexpr long TipoTablaLocal = 1;
constexpr std::uint8_t FlagUnico = 0x01;
constexpr std::uint8_t MarcaAutonumerico = 0x04;

std::uint32_t PaginaDeId(long id) { return static_cast<std::uint32_t>(id) & 0x00FFFFFFu; }

// The kinds of object MSysObjects.Type names: tables (1, and 4 and 6 linked),
// the database and its containers (2, 3), queries (5), relationships (8),
// and Access's own documents (forms -32768, macros -32766, reports -32764,
// modules -32761, and the database's own -32758 to -32756). Not every number
// up to 10 is documented; all of them are let through.
bool EsObjetoAccess(long tipo)
{
    if (tipo >= 1 && tipo <= 10) return true;
    switch (tipo) {
    case -32768:
    case -32766:
    case -32764:
    case -32761:
    case -32758:
    case -32757:
    case -32756: return true;
    default: return false;
    }
}

constexpr int MaxDigitosDecimal = 28;
// The extra flags of a calculated column.
constexpr std::uint8_t MarcasCalculada = 0xC0;
// What a column's definition holds that its type cannot have: the
// autonumber mark on a type that numbers nothing, or a size that is not the
// type's (Text up to 255 characters, Binary up to 255 bytes, 510 in Jet 4).
std::optional<std::string> FaltaEnColumna(const ColumnaDefinida& col, int tipo, bool jet3)
{
    if ((col.Marcas & MarcaAutonumerico) != 0 && tipo != tipo::Long && tipo != tipo::Guid)
        return "lleva la marca de autonumérico, que su tipo no admite";
    const std::string mide = "mide " + std::to_string(col.Tamano);
    switch (tipo) {
    case tipo::Text: {
        const int caracteres = jet3 ? col.Tamano : col.Tamano / 2;
        if (caracteres > 255)
            return "mide " + std::to_string(caracteres) + " caracteres, más de los 255 que admite Access";
        return std::nullopt;
    }
    case tipo::Binary:
        if (col.Tamano > (jet3 ? 255 : 510)) return mide + " bytes, más de los que admite Access";
        return std::nullopt;
    case tipo::Decimal:
        if (col.Tamano < 1 || col.Tamano > *TamanoFijo(tipo)) return mide + " bytes, que no son los de su tipo";
        return std::nullopt;
    case tipo::Byte:
    case tipo::Integer:
    case tipo::Long:
    case tipo::Currency:
    case tipo::Single:
    case tipo::Double:
    case tipo::DateTime:
    case tipo::Guid:
    case tipo::BigInt:
        if (col.Tamano != *TamanoFijo(tipo)) return mide + " bytes, que no son los de su tipo";
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Damage in the definition of `columna` ("la columna X"): what it `tiene`.
ErrorJet DanioEnColumna(const std::string& ruta, const std::string& columna, const std::string& tabla,
                        const std::string& tiene)
{
    return ErrorDanio(ruta, columna + " de la tabla " + tabla + " " + tiene);
}

// Jet refuses control characters in object names, and a name is text: one
// that is empty, not valid UTF-8, or holds a control character or a code
// point that Unicode does not assign (a flipped bit in UTF-16 lands on one
// more often than not) is damage. Private-use characters are assigned.
std::optional<std::string> FaltaEnNombre(const std::string& nombre)
{
    if (nombre.empty()) return "está vacío";
    if (!g_utf8_validate(nombre.data(), static_cast<gssize>(nombre.size()), nullptr)) return "no es texto válido";
    for (const char* p = nombre.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (g_unichar_iscntrl(c)) return "tiene caracteres de control";
        const GUnicodeType clase = g_unichar_type(c);
        if (clase == G_UNICODE_UNASSIGNED || clase == G_UNICODE_SURROGATE) {
            char codigo[16];
            std::snprintf(codigo, sizeof codigo, "U+%04X", static_cast<unsigned>(c));
            return "tiene el carácter " + std::string(codigo) + ", que Unicode no asigna";
        }
    }
    return std::nullopt;
}


}  // namespace

template <typename De>
void BaseAccess::CompruebaNombre(const std::string& nombre, De de) const
{
    if (const auto falta = FaltaEnNombre(nombre))
        throw ErrorDanio(archivo_->Ruta(), "el nombre de " + de() + " " + *falta);
}

BaseAccess::BaseAccess(std::unique_ptr<ArchivoJet> archivo) : archivo_(std::move(archivo))
{
    SilencioLibmdb silencio;
    mdb_.reset(mdb_open(archivo_->Ruta().c_str(), MDB_NOFLAGS));
    if (!mdb_) throw ErrorFormato(archivo_->Ruta());
    // From here on libmdb reads the pages through the reader's.
    if (std::FILE* flujo = archivo_->Flujo()) {
        std::fclose(mdb_->f->stream);
        mdb_->f->stream = flujo;
    } else if (archivo_->Cabecera().CifradaPorOffice()) {
        // libmdb's own reads would give it the pages encrypted.
        throw ErrorNoSePuedeAbrir(archivo_->Ruta(), MotivoSistema(ENOMEM));
    }
    // libmdb takes the header's key for Jet's RC4 and would decode again
    // the pages that the stream gives decrypted.
    if (archivo_->Cabecera().CifradaPorOffice()) mdb_->f->db_key = 0;
    const std::uint16_t pagina = archivo_->Cabecera().CodePage;
    if (archivo_->EsJet3() && !UsoPaginaDeCodigos(mdb_.get(), pagina))
        throw ErrorDanio(archivo_->Ruta(),
                         "su cabecera nombra la página de códigos " + std::to_string(pagina) + ", que no existe");
    LeoCatalogo();
    CompruebaAviso(silencio);
}

BaseAccess::~BaseAccess() = default;

MdbCatalogEntry BaseAccess::EntradaMdb(const std::string& nombre, std::uint32_t pagina) const
{
    MdbCatalogEntry e{};
    e.mdb = mdb_.get();
    e.object_type = MDB_TABLE;
    e.table_pg = pagina;
    g_strlcpy(e.object_name, nombre.c_str(), sizeof e.object_name);
    return e;
}

// The catalog read once, row by row, rather than with mdb_read_catalog, which
// copies each name into a fixed buffer of its own and reads every table's
// properties. Each table keeps the place of its properties, read when asked for.
void BaseAccess::LeoCatalogo()
{
    MdbCatalogEntry catalogo = EntradaMdb("MSysObjects", PaginaCatalogo);
    LectorFilas filas(*archivo_, catalogo, {"Id", "Name", "Type", "Flags", "LvProp"});
    std::set<long> ids;
    while (filas.Siguiente()) {
        const long tipo = filas.Numero(2);
        // A table whose type was damaged would leave the list without a word.
        if (!EsObjetoAccess(tipo))
            throw ErrorDanio(archivo_->Ruta(), "el objeto " + filas.Texto(1) + " de " + filas.Ubicacion() +
                                                   " es de un tipo que Access no tiene (" + std::to_string(tipo) + ")");
        if (tipo != TipoTablaLocal) continue;
        CompruebaNombre(filas.Texto(1), [&] { return "la tabla de " + filas.Ubicacion(); });
        // Two tables cannot start on one page: one of them is not where the catalog says.
        if (!ids.insert(PaginaDeId(filas.Numero(0))).second)
            throw ErrorDanio(archivo_->Ruta(), "la tabla " + filas.Texto(1) + " de " + filas.Ubicacion() +
                                                   " tiene su definición en la página " +
                                                   std::to_string(PaginaDeId(filas.Numero(0))) +
                                                   ", la de otra tabla del catálogo");
        entradas_.push_back({filas.Texto(1), static_cast<std::int32_t>(filas.Numero(3))});
        catalogadas_.push_back({filas.Numero(0), CampoEnFila(filas.Columna(4))});
        porNombre_.try_emplace(Mayusculas(entradas_.back().Name), entradas_.size() - 1);
    }
}

// libmdb leaves a field's place in the row on its column, the row's page in pg_buf.
std::vector<std::uint8_t> BaseAccess::CampoEnFila(const MdbColumn* col) const
{
    if (col->cur_value_len == 0) return {};
    const auto inicio = static_cast<std::size_t>(col->cur_value_start);
    const auto largo = static_cast<std::size_t>(col->cur_value_len);
    if (col->cur_value_start < 0 || col->cur_value_len < 0 || inicio + largo > archivo_->TamPagina())
        throw ErrorDanio(archivo_->Ruta(), "la columna " + std::string(col->name) + " de la tabla MSysObjects sale de su página");
    return {mdb_->pg_buf + inicio, mdb_->pg_buf + inicio + largo};
}


// libmdb warns and goes on where a read the reader relies on went wrong.
void BaseAccess::CompruebaAviso(SilencioLibmdb& silencio) const
{
    const std::string aviso = silencio.Aviso();
    if (!aviso.empty()) throw ErrorDanio(archivo_->Ruta(), "libmdb avisó «" + aviso + "»");
}

std::size_t BaseAccess::Busco(const std::string& nombre) const
{
    const auto it = porNombre_.find(Mayusculas(nombre));
    if (it == porNombre_.end()) throw ErrorElementoNoEncontrado();
    return it->second;
}

// A definition page that another table's definition overwrote reads as
// sound; its data pages and index pages name their own table
// (LeoDefinicion), and without either its usage map tells, which each table
// has its own.
void BaseAccess::CompruebaMapaPropio(std::size_t i, const DefinicionTabla& def)
{
    if (!def.Uso.Paginas.empty() || !def.IndicesReales.empty()) return;
    if (!mapas_) {
        mapas_.emplace();
        for (std::size_t j = 0; j < catalogadas_.size(); ++j)
            (*mapas_)[FilaDelMapa(*archivo_, PaginaDeId(catalogadas_[j].Id))].push_back(j);
    }
    for (std::size_t j : (*mapas_)[def.Uso.Fila])
        if (j != i)
            throw ErrorDanio(archivo_->Ruta(), "la definición de la tabla " + entradas_[i].Name +
                                                   " tiene el mapa de uso de la tabla " + entradas_[j].Name +
                                                   ": una de las dos está escrita sobre la otra");
}

TableDef BaseAccess::Tabla(const std::string& nombre)
{
    const std::size_t i = Busco(nombre);
    const DefinicionTabla def = LeoDefinicion(*archivo_, PaginaDeId(catalogadas_[i].Id), entradas_[i].Name);
    CompruebaMapaPropio(i, def);
    TableDef t;
    t.Name = entradas_[i].Name;
    t.Attributes = entradas_[i].Attributes;
    const std::vector<ColumnaLeida> columnas = LeoColumnas(def);
    const PropiedadesTabla propiedades = LeoPropiedades(catalogadas_[i].Propiedades, t.Name);
    t.Description = propiedades.Propias.Description.value_or("");
    t.ValidationRule = propiedades.Propias.ValidationRule.value_or("");
    t.ValidationText = propiedades.Propias.ValidationText.value_or("");
    t.Fields = LeoCampos(def, columnas, propiedades, t.Name, PaginaDeId(catalogadas_[i].Id));
    t.Indexes = LeoIndices(def, columnas, t.Name);
    return t;
}

// The columns in the order of their numbers, as libmdb sorts them, each name
// decoded as libmdb decodes it into a column's name.
std::vector<BaseAccess::ColumnaLeida> BaseAccess::LeoColumnas(const DefinicionTabla& def) const
{
    std::vector<ColumnaLeida> columnas;
    columnas.reserve(def.Columnas.size());
    for (const ColumnaDefinida& c : def.Columnas) {
        const std::string& crudo = c.NombreCrudo;
        columnas.push_back({&c, TextoJet(mdb_.get(), crudo.data(), crudo.size(), MDB_MAX_OBJ_NAME + 1)});
    }
    std::stable_sort(columnas.begin(), columnas.end(),
                     [](const ColumnaLeida& a, const ColumnaLeida& b) { return a.Def->Numero < b.Def->Numero; });
    return columnas;
}

// The properties (Required, DefaultValue...) live in the LvProp long value of
// the table's catalog row; libmdb's readers for that long value and for the
// property block trust every length and pointer in them: the value is read
// and the block checked here before any of it is decoded.
PropiedadesTabla BaseAccess::LeoPropiedades(const std::vector<std::uint8_t>& campo, const std::string& tabla)
{
    if (campo.empty()) return {};
    const auto danio = [&](const std::string& que) {
        return ErrorDanio(archivo_->Ruta(), "las propiedades de la tabla " + tabla + " " + que);
    };
    std::vector<std::uint8_t> valor;
    try {
        valor = LeoValorLargo(*archivo_, campo);
    } catch (const ErrorJet&) {
        throw danio("están en un valor largo dañado");
    }
    const auto limpio = LimpioPropiedades(valor);
    if (!limpio) throw danio("no tienen la forma de un bloque de propiedades");
    return PropiedadesDeTabla(mdb_.get(), *limpio, archivo_->Ruta());
}

std::vector<Field> BaseAccess::LeoCampos(const DefinicionTabla& def, const std::vector<ColumnaLeida>& columnas,
                                         const PropiedadesTabla& propiedades, const std::string& nombreTabla,
                                         std::uint32_t paginaTabla)
{
    const bool jet3 = archivo_->EsJet3();
    const PropiedadesCampo ninguna;
    std::vector<Field> campos;
    campos.reserve(columnas.size());
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        const ColumnaDefinida& col = *columnas[c].Def;
        Field f;
        f.Name = columnas[c].Nombre;
        CompruebaNombre(f.Name,
                        [&] { return "la columna " + std::to_string(c + 1) + " de la tabla " + nombreTabla; });
        const auto it = propiedades.Columnas.find(f.Name);
        const PropiedadesCampo& p = it != propiedades.Columnas.end() ? it->second : ninguna;
        f.Required = p.Required == "yes";
        f.DefaultValue = p.DefaultValue.value_or("");
        f.Description = p.Description.value_or("");
        f.ValidationRule = p.ValidationRule.value_or("");
        f.ValidationText = p.ValidationText.value_or("");
        f.AllowZeroLength = p.AllowZeroLength != "no";
        if ((col.MarcasExtra & MarcasCalculada) != 0) {
            TipoCalculado(f, col, p, nombreTabla);
        } else if (col.Tipo == jet::Complejo) {
            TipoComplejo(f, col, nombreTabla, paginaTabla);
        } else {
            const auto tipo = TipoSimple(col.Tipo);
            if (!tipo)
                throw DanioEnColumna(archivo_->Ruta(), "la columna " + f.Name, nombreTabla,
                                     "es de un tipo que Access no tiene (" + std::to_string(col.Tipo) + ")");
            if (const auto falta = FaltaEnColumna(col, *tipo, jet3))
                throw DanioEnColumna(archivo_->Ruta(), "la columna " + f.Name, nombreTabla, *falta);
            f.Type = *tipo;
            // A long binary has no size of its own, even where the file keeps one.
            f.Size = f.Type == tipo::Boolean || f.Type == tipo::LongBinary ? 0 : col.Tamano;
            // Jet 4 stores text as UTF-16 and sizes it in bytes.
            if (f.Type == tipo::Text && !jet3) f.Size /= 2;
            f.Attributes = (col.Marcas & MarcaAutonumerico) != 0 ? AtributoAutoIncremento : 0;
            if (f.Type == tipo::Decimal) {
                // Access keeps 1 to 28 digits, the decimals among them.
                if (col.Digitos < 1 || col.Digitos > MaxDigitosDecimal || col.Decimales > col.Digitos)
                    throw DanioEnColumna(archivo_->Ruta(), "la columna " + f.Name, nombreTabla,
                                         "tiene " + std::to_string(col.Digitos) + " dígitos con " +
                                             std::to_string(col.Decimales) + " decimales");
                f.Precision = col.Digitos;
                f.Scale = col.Decimales;
            }
        }
        // The columns come in the order of their numbers: a damaged number
        // would move a column, or give two columns one value.
        if (const auto falta = FaltaEnLugar(def, col, archivo_->TamPagina()))
            throw DanioEnColumna(archivo_->Ruta(), "la columna " + f.Name, nombreTabla, *falta);
        if (c > 0 && columnas[c - 1].Def->Numero == col.Numero)
            throw DanioEnColumna(archivo_->Ruta(), "la columna " + f.Name, nombreTabla,
                                 "tiene el número " + std::to_string(col.Numero) + ", el mismo que la columna " +
                                     columnas[c - 1].Nombre);
        campos.push_back(std::move(f));
    }
    return campos;
}

// The file keeps a calculated value with 23 bytes of its own around it, and
// sizes the column for both; ResultType names the result's type, which the
// column's own type repeats.
void BaseAccess::TipoCalculado(Field& f, const ColumnaDefinida& col, const PropiedadesCampo& propiedades,
                               const std::string& nombreTabla) const
{
    const auto danio = [&](const std::string& que) {
        return DanioEnColumna(archivo_->Ruta(), "la columna calculada " + f.Name, nombreTabla, que);
    };
    if (!propiedades.Expression || propiedades.Expression->empty()) throw danio("no tiene expresión");
    f.Expression = *propiedades.Expression;
    int tipoJet = col.Tipo;
    if (propiedades.ResultType) {
        const std::string& r = *propiedades.ResultType;
        char* fin = nullptr;
        const long n = std::strtol(r.c_str(), &fin, 10);
        if (r.empty() || *fin != '\0' || n < 0 || n > 0xFF) throw danio("tiene un tipo de resultado ilegible");
        tipoJet = static_cast<int>(n);
    }
    const auto tipo = TipoSimple(static_cast<std::uint8_t>(tipoJet));
    // Access computes neither binary values nor long binary ones.
    if (!tipo || *tipo == tipo::Binary || *tipo == tipo::LongBinary)
        throw danio("da un tipo de resultado que Access no tiene (" + std::to_string(tipoJet) + ")");
    f.Type = *tipo;
    if (f.Type == tipo::Text) {
        if (col.Tamano < ExtraCalculado) throw danio("no tiene lugar para su resultado");
        f.Size = (col.Tamano - ExtraCalculado) / 2;
    } else if (f.Type != tipo::Memo) {
        f.Size = *TamanoFijo(f.Type);
    }
    if (f.Type == tipo::Decimal) {
        // A calculated Decimal keeps as many digits as Access has.
        if (col.Decimales > MaxDigitosDecimal) throw danio("tiene más de 28 decimales");
        f.Precision = MaxDigitosDecimal;
        f.Scale = col.Decimales;
    }
}

void BaseAccess::LeoComplejas()
{
    if (complejas_) return;
    complejas_.emplace();
    const auto it = porNombre_.find("MSYSCOMPLEXCOLUMNS");
    if (it == porNombre_.end()) return;
    SilencioLibmdb silencio;
    MdbCatalogEntry entrada = EntradaMdb(entradas_[it->second].Name, PaginaDeId(catalogadas_[it->second].Id));
    LectorFilas filas(*archivo_, entrada, {"ComplexID", "ComplexTypeObjectID", "FlatTableID", "ConceptualTableID"});
    while (filas.Siguiente()) {
        if (!complejas_->try_emplace(filas.Numero(0), FilaCompleja{filas.Numero(1), filas.Numero(2), filas.Numero(3)})
                 .second)
            throw ErrorDanio(archivo_->Ruta(), "la tabla MSysComplexColumns repite el ComplexID " +
                                                   std::to_string(filas.Numero(0)));
    }
    CompruebaAviso(silencio);
}

std::optional<DefinicionTabla> BaseAccess::DefinicionPorId(long id) const
{
    for (std::size_t i = 0; i < catalogadas_.size(); ++i)
        if (catalogadas_[i].Id == id) return LeoDefinicion(*archivo_, PaginaDeId(id), entradas_[i].Name);
    return std::nullopt;
}

// MSysComplexColumns gives the column its table of values and the table of its
// kind (MSysComplexType_Text, MSysComplexType_Attachment...): the columns of
// the second say the kind, those of the first the values' size.
void BaseAccess::TipoComplejo(Field& f, const ColumnaDefinida& col, const std::string& nombreTabla,
                              std::uint32_t paginaTabla)
{
    const auto danio = [&](const std::string& que) {
        return DanioEnColumna(archivo_->Ruta(), "la columna compleja " + f.Name, nombreTabla, que);
    };
    // The column holds the key of its values in the hidden table: a Long.
    if (col.Tamano != *TamanoFijo(tipo::Long))
        throw danio("mide " + std::to_string(col.Tamano) + " bytes, que no son los de su tipo");
    LeoComplejas();
    const auto fila = complejas_->find(static_cast<long>(col.IdComplejo));
    if (fila == complejas_->end()) throw danio("no está en MSysComplexColumns");
    if (fila->second.TablaConceptual != static_cast<long>(paginaTabla))
        throw danio("es de otra tabla según MSysComplexColumns");
    const auto clase = DefinicionPorId(fila->second.TablaTipo);
    if (!clase) throw danio("tiene su clase en una tabla que no está en el catálogo");
    std::vector<std::uint8_t> tipos;
    for (const ColumnaDefinida& c : clase->Columnas) tipos.push_back(c.Tipo);
    const auto tipo = tarvilo::TipoComplejo(tipos);
    if (!tipo) throw danio("no es de ninguna de las clases que Access tiene");
    f.Type = *tipo;
    const auto valores = TipoDeValores(f.Type);
    if (!valores) return;
    // The values as the column's own table of values keeps them.
    const auto plana = DefinicionPorId(fila->second.TablaPlana);
    if (!plana) throw danio("tiene sus valores en una tabla que no está en el catálogo");
    const std::string buscada = Mayusculas(LeoColumnas(*clase).front().Nombre);
    const ColumnaDefinida* valor = nullptr;
    for (const ColumnaLeida& c : LeoColumnas(*plana))
        if (Mayusculas(c.Nombre) == buscada) valor = c.Def;
    if (valor == nullptr || valor->Tipo != tipos.front())
        throw danio("no tiene sus valores en la tabla de valores que MSysComplexColumns le da");
    if (*valores == tipo::Text) {
        f.Size = valor->Tamano / 2;
    } else if (*valores == tipo::Decimal) {
        if (valor->Digitos < 1 || valor->Digitos > MaxDigitosDecimal || valor->Decimales > valor->Digitos)
            throw danio("tiene valores de " + std::to_string(valor->Digitos) + " dígitos con " +
                        std::to_string(valor->Decimales) + " decimales");
        f.Size = *TamanoFijo(tipo::Decimal);
        f.Precision = valor->Digitos;
        f.Scale = valor->Decimales;
    } else {
        f.Size = *TamanoFijo(*valores);
    }
}

std::vector<Index> BaseAccess::LeoIndices(const DefinicionTabla& def, const std::vector<ColumnaLeida>& leidas,
                                          const std::string& nombreTabla)
{
    std::map<int, std::string> columnas;
    std::set<int> complejas;
    for (const ColumnaLeida& c : leidas) {
        columnas[c.Def->Numero] = c.Nombre;
        if (c.Def->Tipo == jet::Complejo) complejas.insert(c.Def->Numero);
    }
    // Access keeps a unique index of its own on the key that a complex
    // column's rows hold into its hidden table, named after the column: no
    // index of the user's, and over no value the table shows. It is left out
    // as Access's index list leaves it out.
    const auto deComplejas = [&](const IndiceReal& real) {
        return std::any_of(real.Claves.begin(), real.Claves.end(),
                           [&](const ClaveIndice& k) { return complejas.contains(k.Columna); });
    };

    std::vector<Index> indices;
    for (const IndiceLogico& logico : def.Indices) {
        const IndiceReal& real = def.IndicesReales[logico.Real];
        if (logico.Tipo != TipoIndiceRelacion && deComplejas(real)) continue;
        Index x;
        x.Name = Texto(logico.NombreCrudo);
        CompruebaNombre(x.Name, [&] {
            return "el índice " + std::to_string(indices.size() + 1) + " de la tabla " + nombreTabla;
        });
        x.Primary = logico.Tipo == TipoIndicePrimario;
        x.Unique = (real.Flags & FlagUnico) != 0;
        if (logico.Tipo == TipoIndiceRelacion) {
            // Only the "many" side has its relationship's columns; the entries
            // on the referenced side (".rI"...) have none and are not listed.
            x.Fields = ColumnasRelacion(x.Name, nombreTabla);
            if (x.Fields.empty()) continue;
        } else {
            if (real.Claves.empty())
                throw ErrorDanio(archivo_->Ruta(), "el índice " + x.Name + " de la tabla " + nombreTabla + " no tiene columnas");
            for (const ClaveIndice& clave : real.Claves) {
                const auto it = columnas.find(clave.Columna);
                if (it == columnas.end())
                    throw ErrorDanio(archivo_->Ruta(), "el índice " + x.Name + " de la tabla " + nombreTabla +
                                                           " es sobre una columna que la tabla no tiene");
                if (!x.Fields.empty()) x.Fields += ';';
                x.Fields += (clave.Descendente ? "-" : "+") + it->second;
            }
        }
        indices.push_back(std::move(x));
    }
    return indices;
}

// Damage in MSysRelationships is the relationships' own: a row whose names
// are damaged leaves its relationship out; one whose relationship's name is
// damaged, or the table itself, leaves them all out, since no row can then
// be told to be whole.
void BaseAccess::LeoRelaciones()
{
    if (relaciones_) return;
    relaciones_.emplace();
    // Jet makes MSysRelationships with every database: without it, damage
    // took it from the catalog, and every relationship with it.
    const auto it = porNombre_.find("MSYSRELATIONSHIPS");
    if (it == porNombre_.end()) {
        Omito({"las relaciones", "el catálogo no tiene la tabla de sistema MSysRelationships"});
        return;
    }
    std::vector<FilaRelacion> filas;
    std::set<std::string> danadas;  // upper-case names of the relationships left out
    try {
        SilencioLibmdb silencio;
        MdbCatalogEntry entrada = EntradaMdb(entradas_[it->second].Name, PaginaDeId(catalogadas_[it->second].Id));
        LectorFilas lector(*archivo_, entrada,
                           {"szRelationship", "szObject", "szColumn", "szReferencedObject", "szReferencedColumn",
                            "icolumn", "grbit"});
        while (lector.Siguiente()) {
            CompruebaNombre(lector.Texto(0), [&] { return "la relación de " + lector.Ubicacion(); });
            try {
                for (std::size_t c = 1; c < 5; ++c)
                    CompruebaNombre(lector.Texto(c), [&] { return "la relación " + lector.Texto(0) + " de " + lector.Ubicacion(); });
            } catch (const ErrorJet& e) {
                if (danadas.insert(Mayusculas(lector.Texto(0))).second) Omito(OmisionDe("la relación " + lector.Texto(0), e));
                continue;
            }
            filas.push_back({lector.Texto(0), lector.Texto(1), lector.Texto(2), lector.Texto(3), lector.Texto(4),
                             lector.Numero(5), static_cast<std::int32_t>(lector.Numero(6))});
        }
        CompruebaAviso(silencio);
    } catch (const ErrorJet& e) {
        if (!EsDanio(e)) throw;
        Omito(OmisionDe("las relaciones", e));
        return;
    }
    std::erase_if(filas, [&](const FilaRelacion& f) { return danadas.contains(Mayusculas(f.Nombre)); });
    relaciones_ = ArmoRelaciones(filas);
    for (const Relation& r : *relaciones_) {
        std::string& campos = columnasRelacion_[{Mayusculas(r.Name), Mayusculas(r.ForeignTable)}];
        for (const RelationField& c : r.Fields) campos += (campos.empty() ? "+" : ";+") + c.ForeignName;
    }
}

void BaseAccess::Omito(Omision o)
{
    if (std::find(omisiones_.begin(), omisiones_.end(), o) == omisiones_.end()) omisiones_.push_back(std::move(o));
}

const std::vector<Relation>& BaseAccess::Relations()
{
    LeoRelaciones();
    return *relaciones_;
}

std::string BaseAccess::ColumnasRelacion(const std::string& nombre, const std::string& tabla)
{
    LeoRelaciones();
    const auto it = columnasRelacion_.find({Mayusculas(nombre), Mayusculas(tabla)});
    return it == columnasRelacion_.end() ? std::string() : it->second;
}

std::vector<Consulta> BaseAccess::Consultas()
{
    SilencioLibmdb silencio;
    MdbCatalogEntry catalogo = EntradaMdb("MSysObjects", PaginaCatalogo);
    std::optional<MdbCatalogEntry> entrada;
    if (const auto it = porNombre_.find("MSYSQUERIES"); it != porNombre_.end())
        entrada = EntradaMdb(entradas_[it->second].Name, PaginaDeId(catalogadas_[it->second].Id));
    // What libmdb warns of here is MSysQueries' damage, which the queries carry.
    return LeoConsultas(*archivo_, mdb_.get(), catalogo, entrada ? &*entrada : nullptr, [&] { return silencio.Aviso(); });
}

std::string BaseAccess::Texto(const std::string& crudo)
{
    // Jet 3 code-page bytes grow to at most 3 UTF-8 bytes each, UTF-16 to 1.5 per byte.
    return TextoJet(mdb_.get(), crudo.data(), crudo.size(), crudo.size() * 3 + 3);
}

// The record says each field's type (a calculated column's result, a
// complex column's kind); the definition where each row keeps it.
std::unique_ptr<FilasTabla> BaseAccess::Filas(const std::string& nombre)
{
    const std::size_t i = Busco(nombre);
    const TableDef t = Tabla(nombre);
    PlanFilas plan;
    plan.Tabla.Nombre = t.Name;
    plan.Tabla.Pagina = PaginaDeId(catalogadas_[i].Id);
    plan.Tabla.Def = LeoDefinicion(*archivo_, plan.Tabla.Pagina, t.Name);
    const std::vector<ColumnaLeida> columnas = LeoColumnas(plan.Tabla.Def);
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        const ColumnaDefinida& col = *columnas[c].Def;
        const Field& f = t.Fields[c];
        ColumnaFilas leida{f.Name, col, f.Type, (col.MarcasExtra & MarcasCalculada) != 0};
        if (EsComplejo(f.Type) && f.Type != tipo::VersionHistory) {
            leida.Compleja = plan.Complejas.size();
            plan.Complejas.push_back(ValoresDe(col, f, t.Name));
        }
        plan.Tabla.Columnas.push_back(std::move(leida));
    }
    return LeoFilas(*archivo_, std::move(plan));
}

// The table of values has the columns of the kind's table, the key that the
// column's rows keep (a Long) and the value's own number (an autonumber).
ValoresComplejos BaseAccess::ValoresDe(const ColumnaDefinida& col, const Field& f, const std::string& tabla)
{
    const auto danio = [&](const std::string& que) {
        return DanioEnColumna(archivo_->Ruta(), "la columna compleja " + f.Name, tabla, que);
    };
    const FilaCompleja& fila = complejas_->at(static_cast<long>(col.IdComplejo));
    const auto plana = std::find_if(catalogadas_.begin(), catalogadas_.end(),
                                    [&](const Catalogada& c) { return c.Id == fila.TablaPlana; });
    if (plana == catalogadas_.end()) throw danio("tiene sus valores en una tabla que no está en el catálogo");
    ValoresComplejos valores;
    valores.Tabla.Nombre = entradas_[static_cast<std::size_t>(plana - catalogadas_.begin())].Name +
                           " (los valores de la columna " + f.Name + " de la tabla " + tabla + ")";
    valores.Tabla.Pagina = PaginaDeId(fila.TablaPlana);
    valores.Tabla.Def = LeoDefinicion(*archivo_, valores.Tabla.Pagina, valores.Tabla.Nombre);
    std::set<std::string> deClase;
    for (const ColumnaLeida& c : LeoColumnas(*DefinicionPorId(fila.TablaTipo))) deClase.insert(Mayusculas(c.Nombre));

    const ColumnaLeida* clave = nullptr;
    const ColumnaLeida* numero = nullptr;
    std::map<std::string, const ColumnaLeida*> propias;  // by upper-case name
    const std::vector<ColumnaLeida> columnas = LeoColumnas(valores.Tabla.Def);
    for (const ColumnaLeida& c : columnas) {
        if (deClase.count(Mayusculas(c.Nombre)) != 0)
            propias[Mayusculas(c.Nombre)] = &c;
        else if (c.Def->Tipo == jet::Long)
            ((c.Def->Marcas & MarcaAutonumerico) != 0 ? numero : clave) = &c;
    }
    if (clave == nullptr || numero == nullptr) throw danio("no tiene en su tabla de valores la clave de sus filas");
    const auto agrego = [&](const ColumnaLeida& c, std::uint8_t tipoJet, bool adjunto) {
        if (c.Def->Tipo != tipoJet || (c.Def->MarcasExtra & MarcasCalculada) != 0)
            throw danio("tiene la columna " + c.Nombre + " de su tabla de valores de otro tipo");
        valores.Tabla.Columnas.push_back({c.Nombre, *c.Def, *TipoSimple(tipoJet), false, adjunto});
    };
    agrego(*clave, jet::Long, false);
    agrego(*numero, jet::Long, false);
    if (f.Type == tipo::Attachment) {
        const std::pair<const char*, std::uint8_t> archivo[] = {
            {"FILENAME", jet::Text}, {"FILETYPE", jet::Text}, {"FILEDATA", jet::LongBinary}, {"FILETIMESTAMP", jet::DateTime}};
        for (const auto& [nombre, tipoJet] : archivo) {
            const auto it = propias.find(nombre);
            if (it == propias.end()) throw danio("no tiene la columna " + std::string(nombre) + " en su tabla de valores");
            agrego(*it->second, tipoJet, tipoJet == jet::LongBinary);
        }
    } else {
        if (propias.size() != 1 || !TipoSimple(propias.begin()->second->Def->Tipo))
            throw danio("no tiene su valor en su tabla de valores");
        agrego(*propias.begin()->second, propias.begin()->second->Def->Tipo, false);
    }
    return valores;
}

}  // namespace tarvilo
