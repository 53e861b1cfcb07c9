/*
 * Compares the Access schema a script was made from with the catalog a server holds after loading
 * it, returning one Spanish line per difference. Diferencias first reshapes the Access tables into
 * what the server should hold (ComoEnServidor), pairs each with a server table through Pares, and
 * runs a Comparacion on each pair for columns, nullability, types under `moderno`, the primary key
 * and unique indexes. Names pair whatever their letter case, through MayusculaUno, or, failing
 * that, when one script comment names both. Each server name is taken at most once, so what is
 * left over is reported as an extra table or column.
 */
#include "comparacion.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace tarvilo::prueba {

namespace {

// Bytes from 0x80 count as name letters, so a UTF-8 name is never split.
bool EsDeNombre(unsigned char c) { return c >= 0x80 || c == '_' || std::isalnum(c) != 0; }

// `palabra` inside `texto` standing on its own, not as part of a longer name.
bool Contiene(const std::string& texto, const std::string& palabra)
{
    // An empty word would match everywhere, so it never counts.
    if (palabra.empty()) return false;
    // Every occurrence is tried: "ID" in "IDS, ID" fails at 0, followed by "S", and matches at 5.
    for (auto i = texto.find(palabra); i != std::string::npos; i = texto.find(palabra, i + 1)) {
        const std::size_t fin = i + palabra.size();
        const bool antes = i == 0 || !EsDeNombre(static_cast<unsigned char>(texto[i - 1]));
        const bool despues = fin == texto.size() || !EsDeNombre(static_cast<unsigned char>(texto[fin]));
        if (antes && despues) return true;
    }
    return false;
}

// Guillemets mark names in the messages.
std::string Cita(const std::string& nombre) { return "«" + nombre + "»"; }

// Pairs Access names with the server's, in the order of the Access names.
class Pares {
public:
    // Comments are uppercased once here; server names are uppercased on each search.
    Pares(const std::vector<std::string>& servidor, const std::vector<std::string>& comentarios)
        : servidor_(servidor), usado_(servidor.size(), false)
    {
        for (const std::string& c : comentarios) comentarios_.push_back(MayusculaUno(c));
    }

    // Two passes: first an unused server name equal to the Access name ignoring case; only if
    // none, an unused one that some script comment names together with it. So the order of Busco
    // calls decides which Access name gets a server name that two could take.
    std::optional<std::string> Busco(const std::string& access)
    {
        const std::string clave = MayusculaUno(access);
        for (std::size_t i = 0; i < servidor_.size(); ++i)
            if (!usado_[i] && MayusculaUno(servidor_[i]) == clave) return Tomo(i, access);
        for (std::size_t i = 0; i < servidor_.size(); ++i)
            if (!usado_[i] && Nombrados(MayusculaUno(servidor_[i]), clave)) return Tomo(i, access);
        return std::nullopt;
    }

    // The server names Busco never took, in server order.
    std::vector<std::string> Sobrantes() const
    {
        std::vector<std::string> r;
        for (std::size_t i = 0; i < servidor_.size(); ++i)
            if (!usado_[i]) r.push_back(servidor_[i]);
        return r;
    }

    // The Access name of a server name, or the server name when it has none.
    std::string AccessDe(const std::string& servidor) const
    {
        // Keyed by the server name exactly as Tomo stored it.
        const auto a = access_.find(servidor);
        return a == access_.end() ? servidor : a->second;
    }

private:
    // Both names must stand as whole words in the same comment.
    bool Nombrados(const std::string& corto, const std::string& largo) const
    {
        return std::any_of(comentarios_.begin(), comentarios_.end(),
                           [&](const std::string& c) { return Contiene(c, corto) && Contiene(c, largo); });
    }

    // Marks the server name taken so no later Access name gets it, and keeps its Access name for
    // AccessDe.
    std::string Tomo(std::size_t i, const std::string& access)
    {
        usado_[i] = true;
        access_[servidor_[i]] = access;
        return servidor_[i];
    }

    std::vector<std::string> servidor_;
    std::vector<bool> usado_;
    std::vector<std::string> comentarios_;
    // Server name to Access name, filled only by successful searches.
    std::map<std::string, std::string> access_;
};

// Splits an Access index field list on ";", dropping one leading "+" or "-" and empty pieces:
// "+A;-B;" gives {A, B}.
std::vector<std::string> CamposDe(const std::string& fields)
{
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < fields.size()) {
        auto fin = fields.find(';', i);
        if (fin == std::string::npos) fin = fields.size();
        std::string campo = fields.substr(i, fin - i);
        if (!campo.empty() && (campo[0] == '+' || campo[0] == '-')) campo.erase(0, 1);
        if (!campo.empty()) r.push_back(campo);
        i = fin + 1;
    }
    return r;
}

// A timestamp type that keeps fractions of a second: Firebird's TIMESTAMP
// always does (to 1/10000 s); PostgreSQL's and MySQL's do when declared
// with digits, and PostgreSQL's also without (6 then).
bool ConFraccion(const std::string& tipo)
{
    // Bare TIMESTAMP, or one starting "TIMESTAMP WITHOUT", passes without digits; others need a
    // digit 1 to 9 in parentheses, so TIMESTAMP(0) and DATETIME(0) fail. The type arrives
    // uppercased.
    if (tipo == "TIMESTAMP" || tipo.rfind("TIMESTAMP WITHOUT", 0) == 0) return true;
    static const std::regex conDigitos(R"(^(TIMESTAMP|DATETIME)\(([1-9])\))");
    return std::regex_search(tipo, conDigitos);
}

// A column the server holds in its table: complex columns never are.
bool EnSuTabla(const Field& campo) { return !EsComplejo(campo.Type); }

// Whether the Access table has a primary key.
const Index* ClaveDe(const TableDef& t)
{
    // Only the first primary index is returned.
    const auto i = std::find_if(t.Indexes.begin(), t.Indexes.end(), [](const Index& x) { return x.Primary; });
    return i == t.Indexes.end() ? nullptr : &*i;
}

// What the server should hold for the Access tables: each without its complex
// columns and the indexes on them; with `moderno`, a table with a primary key
// also gives each multi-value column a table of its values and each
// attachment column one of its files, keyed by the parent's key, named
// "table_column" as Access's designer shows such a column's parts.
std::vector<TableDef> ComoEnServidor(const std::vector<TableDef>& access, bool moderno)
{
    std::vector<TableDef> r;
    for (const TableDef& t : access) {
        // A copy, so the Access input stays untouched.
        TableDef propia = t;
        std::erase_if(propia.Fields, [](const Field& f) { return !EnSuTabla(f); });
        // An index goes when any one of its fields is a complex column, even if the others are
        // plain.
        std::erase_if(propia.Indexes, [&](const Index& i) {
            for (const std::string& c : CamposDe(i.Fields))
                for (const Field& f : t.Fields)
                    if (f.Name == c && !EnSuTabla(f)) return true;
            return false;
        });
        const Index* clave = ClaveDe(t);
        std::vector<TableDef> hijas;
        for (const Field& f : t.Fields) {
            // A child table needs `moderno`, a primary key, and an attachment column or one for
            // which TipoDeValores gives a value type.
            if (!moderno || clave == nullptr || !(f.Type == tipo::Attachment || TipoDeValores(f.Type))) continue;
            TableDef h;
            // Column Fotos of table Pedidos gives child "Pedidos_Fotos".
            h.Name = t.Name + "_" + f.Name;
            std::string campos;
            for (const std::string& c : CamposDe(clave->Fields)) {
                const auto padre = std::find_if(t.Fields.begin(), t.Fields.end(), [&](const Field& x) { return x.Name == c; });
                // Key fields the table does not list are skipped.
                if (padre == t.Fields.end()) continue;
                Field k = *padre;
                k.Attributes = 0;  // the child repeats the key, it never numbers it
                // The repeated key is required in the child.
                k.Required = true;
                h.Fields.push_back(k);
                // Builds the child's key in Access form, e.g. "+Id;" then "+FileName" gives
                // "+Id;+FileName".
                campos += "+" + c + ";";
            }
            if (f.Type == tipo::Attachment) {
                // Attachment children get four file columns, FileName being part of the key.
                h.Fields.push_back({"FileName", tipo::Text, 255, 0, true, ""});
                h.Fields.push_back({"FileType", tipo::Text, 255, 0, false, ""});
                h.Fields.push_back({"FileData", tipo::LongBinary, 0, 0, false, ""});
                h.Fields.push_back({"FileTimeStamp", tipo::DateTime, 8, 0, false, ""});
                campos += "+FileName";
            } else {
                // Multi-value children get one required Value column of the element type and the
                // parent column's size, part of the key.
                h.Fields.push_back({"Value", static_cast<std::int16_t>(*TipoDeValores(f.Type)), f.Size, 0, true, ""});
                campos += "+Value";
            }
            // The child's key is primary and unique, named after the child with "_PK".
            h.Indexes.push_back({h.Name + "_PK", true, true, campos});
            hijas.push_back(std::move(h));
        }
        r.push_back(std::move(propia));
        // Children follow their parent, so they are searched and reported after it.
        r.insert(r.end(), hijas.begin(), hijas.end());
    }
    return r;
}

std::string Lista(const std::vector<std::string>& nombres)
{
    std::string r = "(";
    // "(" alone has size 1, so only later names get ", ": {a, b} gives "(a, b)", {} gives "()".
    for (const std::string& n : nombres) r += (r.size() > 1 ? ", " : "") + n;
    return r + ")";
}

class Comparacion {
public:
    // Holds references to both tables and the output list, so these must outlive the object.
    Comparacion(const TableDef& access, const TablaServidor& servidor, const std::vector<std::string>& comentarios,
                bool moderno, std::vector<std::string>& d)
        : a_(access), s_(servidor), moderno_(moderno), sinClave_(ClaveOmitida(comentarios, access.Name)), d_(d),
          columnas_(NombresColumnas(servidor), comentarios)
    {
    }

    void Comparo()
    {
        // Each Access column is searched once; a match takes that server column out of later
        // searches.
        for (const Field& campo : a_.Fields) {
            const auto nombre = columnas_.Busco(campo.Name);
            if (!nombre)
                Anoto("falta la columna " + Cita(campo.Name));
            else
                ComparoColumna(campo, Columna(*nombre));
        }
        // Leftovers are known only after every Access column was tried.
        for (const std::string& sobra : columnas_.Sobrantes()) Anoto("columna de más en el servidor: " + Cita(sobra));
        ComparoClave();
        // Unique indexes that are also primary are left to ComparoClave.
        for (const Index& indice : a_.Indexes)
            if (indice.Unique && !indice.Primary) ComparoUnico(indice);
    }

private:
    static std::vector<std::string> NombresColumnas(const TablaServidor& t)
    {
        std::vector<std::string> r;
        for (const auto& c : t.Columnas) r.push_back(c.Nombre);
        return r;
    }

    const ColumnaServidor& Columna(const std::string& nombre) const
    {
        // Called only with a name Busco returned from this table's own names, so the search always
        // finds it.
        return *std::find_if(s_.Columnas.begin(), s_.Columnas.end(),
                             [&](const ColumnaServidor& c) { return c.Nombre == nombre; });
    }

    // Every note is prefixed with the Access table name.
    void Anoto(const std::string& texto) { d_.push_back(Cita(a_.Name) + ": " + texto); }

    bool EnLaClave(const std::string& campo) const
    {
        // A column is in the key if any primary index lists it.
        for (const Index& i : a_.Indexes)
            if (i.Primary) {
                const auto campos = CamposDe(i.Fields);
                if (std::find(campos.begin(), campos.end(), campo) != campos.end()) return true;
            }
        return false;
    }

    void ComparoColumna(const Field& campo, const ColumnaServidor& c)
    {
        const std::string quien = "columna " + Cita(campo.Name) + " (" + c.Tipo + ")";
        // A key column must be not null on the server even when Access does not mark it required.
        const bool obligatoria = campo.Required || EnLaClave(campo.Name);
        if (obligatoria && !c.NoNulo)
            Anoto(quien + " admite nulos y en Access es " + (campo.Required ? "obligatoria" : "de la clave primaria"));
        // Access fills autonumbers itself, and Yes/No fields never hold Null.
        if (!obligatoria && c.NoNulo && !EsAutonumerico(campo) && campo.Type != tipo::Boolean)
            Anoto(quien + " no admite nulos y en Access sí");
        // The type checks below apply only with `moderno`.
        if (!moderno_) return;
        // A Currency column the server reports with scale 2, or -1 when the catalog gave none, is
        // noted.
        if (campo.Type == tipo::Currency && c.Escala != 4)
            Anoto(quien + ": Currency con escala " + std::to_string(c.Escala) + " en vez de 4");
        const std::string mayus = MayusculaUno(c.Tipo);
        // The uppercased server type must begin with BIGINT.
        if (campo.Type == tipo::BigInt && mayus.rfind("BIGINT", 0) != 0)
            Anoto(quien + ": Large Number sin BIGINT");
        if (campo.Type == tipo::DateTimeExt && !ConFraccion(mayus))
            Anoto(quien + ": Date/Time Extended sin fracciones de segundo");
        // Decimal columns without a precision in Access are not checked.
        if (campo.Type == tipo::Decimal && campo.Precision > 0 &&
            (c.Precision != campo.Precision || c.Escala != campo.Scale))
            Anoto(quien + ": Decimal(" + std::to_string(campo.Precision) + "," + std::to_string(campo.Scale) +
                  ") con precisión " + std::to_string(c.Precision) + " y escala " + std::to_string(c.Escala));
    }

    std::vector<std::string> EnAccess(const std::vector<std::string>& servidor) const
    {
        std::vector<std::string> r;
        // Server column names are turned back into Access names so keys compare in Access terms;
        // unpaired names stay as the server spells them.
        for (const std::string& n : servidor) r.push_back(columnas_.AccessDe(n));
        return r;
    }

    void ComparoClave()
    {
        // Only the first primary index on each side is compared.
        const auto primario = std::find_if(a_.Indexes.begin(), a_.Indexes.end(), [](const Index& i) { return i.Primary; });
        const auto propia = std::find_if(s_.Indices.begin(), s_.Indices.end(),
                                         [](const IndiceServidor& i) { return i.Primario; });
        // When the script omitted the key, the expected key is empty, so a server table with no
        // key passes.
        const std::vector<std::string> esperada = primario == a_.Indexes.end() || sinClave_
                                                      ? std::vector<std::string>{}
                                                      : CamposDe(primario->Fields);
        const std::vector<std::string> hallada = propia == s_.Indices.end() ? std::vector<std::string>{}
                                                                            : EnAccess(propia->Columnas);
        // Lists must match in order: the same columns in another order are noted.
        if (esperada == hallada) return;
        // Here the server built a key the script said it left out.
        if (sinClave_) {
            Anoto("tiene clave primaria " + Lista(hallada) + " y el script dice que la omite");
            return;
        }
        if (hallada.empty())
            Anoto("no tiene clave primaria y en Access es " + Lista(esperada));
        else if (esperada.empty())
            Anoto("tiene clave primaria " + Lista(hallada) + " y en Access no");
        else
            Anoto("la clave primaria es " + Lista(hallada) + " y en Access " + Lista(esperada));
    }

    void ComparoUnico(const Index& indice)
    {
        const auto campos = CamposDe(indice.Fields);
        for (const IndiceServidor& i : s_.Indices)
            if ((i.Unico || i.Primario) && EnAccess(i.Columnas) == campos) return;
        Anoto("falta el índice único " + Cita(indice.Name) + " " + Lista(campos));
    }

    const TableDef& a_;
    const TablaServidor& s_;
    bool moderno_;
    bool sinClave_;  // the script says the server cannot build its key
    std::vector<std::string>& d_;
    Pares columnas_;
};

}  // namespace

// Reads comments in order: a "TABLA ..." comment sets which table the following ones belong to,
// and a "CLAVE PRIMARIA (...) OMITIDA: " comment under this table's heading counts, letter case
// ignored. "Tabla Pedidos" then "Clave primaria (Id) omitida: ..." gives true for Pedidos.
bool ClaveOmitida(const std::vector<std::string>& comentarios, std::string_view tabla)
{
    const std::string propia = MayusculaUno("Tabla " + std::string(tabla));
    bool enLaTabla = false;
    for (const std::string& c : comentarios) {
        const std::string m = MayusculaUno(c);
        if (m.rfind("TABLA ", 0) == 0) enLaTabla = m == propia;
        else if (enLaTabla && m.rfind("CLAVE PRIMARIA (", 0) == 0 && m.find(") OMITIDA: ") != std::string::npos)
            return true;
    }
    return false;
}

std::string MayusculaUno(std::string_view texto)
{
    // Text that is not valid UTF-8 has only its ASCII letters uppercased, byte by byte, with other
    // bytes kept.
    if (!g_utf8_validate(texto.data(), static_cast<gssize>(texto.size()), nullptr)) {
        std::string r(texto);
        for (char& c : r)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return r;
    }
    std::string r;
    for (const char* p = texto.data(); p < texto.data() + texto.size(); p = g_utf8_next_char(p)) {
        // Six bytes hold any character g_unichar_to_utf8 writes.
        char buf[6];
        // Each character is uppercased with GLib's Unicode tables and written back, so the result
        // can differ in byte length from the input.
        r.append(buf, static_cast<std::size_t>(g_unichar_to_utf8(g_unichar_toupper(g_utf8_get_char(p)), buf)));
    }
    return r;
}

std::vector<std::string> Diferencias(const std::vector<TableDef>& access, const Catalogo& servidor,
                                     const std::vector<std::string>& comentarios, bool moderno)
{
    std::vector<std::string> nombres;
    for (const TablaServidor& t : servidor) nombres.push_back(t.Nombre);
    // Tables are searched in the order ComoEnServidor lists them, so a parent takes its name
    // before its children.
    Pares tablas(nombres, comentarios);
    std::vector<std::string> d;
    for (const TableDef& t : ComoEnServidor(access, moderno)) {
        const auto nombre = tablas.Busco(t.Name);
        if (!nombre) {
            d.push_back("falta la tabla " + Cita(t.Name));
            continue;
        }
        // Found again by the exact server name Busco returned, so the search always succeeds.
        const auto& propia = *std::find_if(servidor.begin(), servidor.end(),
                                           [&](const TablaServidor& s) { return s.Nombre == *nombre; });
        // Each temporary Comparacion appends its notes to d.
        Comparacion(t, propia, comentarios, moderno, d).Comparo();
    }
    // Extra server tables come after every table's notes.
    for (const std::string& sobra : tablas.Sobrantes()) d.push_back("tabla de más en el servidor: " + Cita(sobra));
    return d;
}

}  // namespace tarvilo::prueba
