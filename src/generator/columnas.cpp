#include "generator/escritores.h"
#include "generator/nombres.h"
#include "model/texto.h"

#include <array>
#include <charconv>

namespace tarvilo {

namespace {

bool EsNumerico(int type)
{
    return type == tipo::Boolean || type == tipo::Integer || type == tipo::Long || type == tipo::Currency ||
           type == tipo::Single || type == tipo::Double;
}

bool EsTexto(int type) { return type == tipo::Text || type == tipo::Memo; }

void AgregoNumero(std::string& s, long long n)
{
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, n).ptr;
    s.append(cifras, fin);
}

// Audit columns keep the time of day on DB2, whose DATE drops it.
bool EsColumnaAuditoria(std::string_view tabla, std::string_view campo)
{
    static constexpr std::array<std::string_view, 6> Campos{"FECALTA",   "FECMOD",         "FECMODI",
                                                             "FECHAALTA", "GENERATIONTIME", "EXPIRATIONTIME"};
    static constexpr std::array<std::string_view, 3> Tablas{"AUDITA", "AUDITC", "CONTROL"};
    for (std::string_view c : Campos)
        if (campo == c) return true;
    if (campo != "FECHA") return false;
    for (std::string_view t : Tablas)
        if (tabla == t) return true;
    return false;
}

std::string_view SufijoMemo(const Contexto& c)
{
    const std::string& memo = c.Config.Equivalencias.Actual(c.Cual, *FilaDeTipo(tipo::Memo));
    switch (c.R.Memo) {
    case CondicionMemo::Nunca: return "";
    case CondicionMemo::Siempre: return c.R.MemoSufijo;
    case CondicionMemo::SoloSi: return memo == c.R.MemoNombre ? c.R.MemoSufijo : "";
    case CondicionMemo::SalvoSi: return memo != c.R.MemoNombre ? c.R.MemoSufijo : "";
    }
    return "";
}

std::string Reemplazo(std::string_view plantilla, std::string_view marca, std::string_view valor)
{
    std::string r(plantilla);
    for (auto p = r.find(marca); p != std::string::npos; p = r.find(marca, p + valor.size()))
        r.replace(p, marca.size(), valor);
    return r;
}

// The very type of every other Long column, so that keys and the columns
// that refer to them match.
std::string TipoLong(const Contexto& c, const Field& campo)
{
    const int fila = *FilaDeTipo(tipo::Long);
    return UsaTipoActual(c, fila) ? TipoActual(c, campo, fila) : c.Config.Equivalencias.Actual(c.Cual, fila);
}

// The autonumber clause; %s, the sequence, only where the engine's clause names it.
void AgregoAutoIncremento(std::string& s, const Contexto& c, const NombresTabla& n, std::size_t i, const Field& campo)
{
    std::string texto = Reemplazo(c.R.AutoIncremento, "%t", TipoLong(c, campo));
    if (texto.find("%s") != std::string::npos) {
        std::string secuencia;
        if (n.Secuencias[i].empty())
            secuencia = Identificador(c.Cual, NombreSecuencia(n.Tabla, n.Columnas[i]));
        else
            AgregoIdentificador(secuencia, c.Cual, n.Secuencias[i], n.SecuenciasEscritas[i]);
        texto = Reemplazo(texto, "%s", DentroDeLiteral(c.Cual, secuencia));
    }
    s += texto;
}

void AgregoValorDefaultValue(std::string& s, int Cual, const Field& Campo)
{
    std::string_view valor = Campo.DefaultValue;
    if (EsTexto(Campo.Type)) {
        if (EmpiezaCon(valor, "\"")) valor.remove_prefix(1);
        if (!valor.empty() && valor.back() == '"') valor.remove_suffix(1);
        // Apostrophes already around the value delimit it; any inside are doubled.
        if (EmpiezaCon(valor, "'")) valor.remove_prefix(1);
        if (!valor.empty() && valor.back() == '\'') valor.remove_suffix(1);
        s += '\'';
        const std::string_view barra = Rasgos(Cual).BarraInvertida;
        for (char x : valor) {
            if (x == '\\')
                s += barra;
            else
                s += x;
            if (x == '\'') s += x;
        }
        s += '\'';
        return;
    }
    if (Campo.Type == tipo::DateTime && valor == "Now()") {
        s += Rasgos(Cual).Ahora;
        return;
    }
    s += valor;
}

void AgregoDefecto(std::string& s, const Contexto& c, const Field& Campo, std::string_view tipo, bool textoLargo)
{
    // MySQL takes a default for a large text column only as an expression.
    const bool entreParentesis = textoLargo && c.R.DefectoTextoLargoEntreParentesis;
    if (!Recortar(Campo.DefaultValue).empty()) {
        if (!c.R.Moderno) {
            s += c.R.PalabraDefault;
            AgregoValorDefaultValue(s, c.Cual, Campo);
        } else if (const DefectoTraducido d = TraduzcoDefecto(c, Campo, tipo); !d.Valor.empty()) {
            s += c.R.PalabraDefault;
            s += entreParentesis ? "(" + d.Valor + ")" : d.Valor;
        }
    } else if (c.Cual == 2 && Campo.Type == tipo::Memo &&
               c.Config.Equivalencias.Actual(2, *FilaDeTipo(tipo::Memo)) == "CLOB") {
        s += " DEFAULT EMPTY_CLOB()";
    } else if (c.Opciones.Default && EsTexto(Campo.Type)) {
        s += c.R.PalabraDefault;
        s += entreParentesis ? "('')" : "''";
    }
}

// The nullability and default of a column (NuloDefecto).
void AgregoClausula(std::string& s, const Contexto& c, const Field& Campo, bool clave, std::string_view tipo,
                    bool textoLargo)
{
    const bool noNulo = (c.Opciones.NotNull && EsNumerico(Campo.Type)) || clave || Campo.Required;
    const std::string_view nulo = noNulo ? std::string_view(" NOT NULL") : c.R.NuloPermitido;
    if (!c.R.DefaultAntesQueNulo) s += nulo;
    AgregoDefecto(s, c, Campo, tipo, textoLargo);
    if (c.R.DefaultAntesQueNulo) s += nulo;
}

// The type of the default table as the column carries it, with its suffixes.
void AgregoTipoPredeterminado(std::string& s, const Contexto& c, const TablaPreparada& t, std::size_t i,
                              std::string_view nombreTipo)
{
    const Field& campo = t.Tdf.Fields[i];
    if (campo.Type == tipo::DateTime && c.R.TimestampAuditoria &&
        EsColumnaAuditoria(t.Tabla.Mayusculas, t.Campos[i].Mayusculas))
        s += "TIMESTAMP";
    else
        s += nombreTipo;

    if (campo.Type == tipo::Boolean && c.Cual == 2 && nombreTipo == "NUMBER") s += "(1)";
    if (campo.Type == tipo::Text) {
        s += '(';
        AgregoNumero(s, campo.Size);
        s += ')';
    }
    if (campo.Type == tipo::Memo) s += SufijoMemo(c);
}

void AgregoTipoYClausula(std::string& s, const Contexto& c, const TablaPreparada& t, std::size_t i, int fila,
                         bool aTexto)
{
    const Field& campo = t.Tdf.Fields[i];
    if (UsaTipoActual(c, fila)) {
        const std::string tipo = aTexto ? "TEXT" : TipoActual(c, campo, fila);
        s += ' ';
        s += tipo;
        AgregoClausula(s, c, campo, t.EnClave[i], tipo, aTexto || campo.Type == tipo::Memo);
        if (EsTexto(campo.Type)) s += c.R.SufijoCase;
        return;
    }
    const std::string& nombreTipo = c.Config.Equivalencias.Actual(c.Cual, fila);
    s += ' ';
    AgregoTipoPredeterminado(s, c, t, i, nombreTipo);
    AgregoClausula(s, c, campo, t.EnClave[i], nombreTipo, false);
    if (EsTexto(campo.Type)) s += c.R.SufijoCase;
}

void AgregoColumna(std::string& s, const Contexto& c, const TablaPreparada& t, const NombresTabla& n, std::size_t i,
                   bool aTexto)
{
    const Field& campo = t.Tdf.Fields[i];
    AgregoIdentificador(s, c.Cual, n.Columnas[i], n.ColumnasEscritas[i]);
    const auto fila = FilaActual(campo);
    if (!fila || (*fila >= FilasEquivalencia && !c.R.Moderno))
        s += " *** Desconocido ***";
    else if (EsAutonumerico(campo))
        AgregoAutoIncremento(s, c, n, i, campo);
    else
        AgregoTipoYClausula(s, c, t, i, *fila, aTexto);
}

std::string CierreColumnas(const Contexto& c)
{
    if (c.Cual != 2) return std::string(c.R.CierreColumnas);
    const std::string& ts = c.Config.TablespaceTablas;
    if (ts.empty()) return ")STORAGE (MAXEXTENTS UNLIMITED);";
    return ")TABLESPACE \"" + ts + "\" STORAGE (MAXEXTENTS UNLIMITED);";
}

}  // namespace

void EscriboColumnas(const Contexto& c, std::string& datos, std::string_view tabla, const TableDef& tdf,
                     std::string_view listaCamposPK)
{
    const TablaPreparada t(tdf, tabla, listaCamposPK);
    const NombresTabla& n = c.Nombres.De(t);
    EscriboColumnas(c, datos, t, n, NombreObjeto(c, n.Tabla));
}

void EscriboColumnas(const Contexto& c, std::string& datos, const TablaPreparada& t, const NombresTabla& n,
                     std::string_view tabla)
{
    const TableDef& tdf = t.Tdf;
    datos += c.R.Recrea && c.Opciones.Drop ? "RECREATE TABLE " : "CREATE TABLE ";
    datos += tabla;
    Linea(datos, "(");
    const bool conClave = t.Primaria < tdf.Indexes.size();
    const std::size_t cuantos = tdf.Fields.size();
    // Only MySQL's current release moves columns out of the row.
    const std::vector<bool> aTexto =
        c.R.Moderno && c.R.IndicesEnLinea ? ColumnasATexto(c, tdf) : std::vector<bool>();
    for (std::size_t i = 0; i < cuantos; ++i) {
        datos += Sangria;
        AgregoColumna(datos, c, t, n, i, !aTexto.empty() && aTexto[i]);
        const bool ultima = i + 1 == cuantos;
        if (!ultima || (c.R.ComaTrasUltimaColumna && conClave))
            Linea(datos, ",");
        else if (!c.R.ClaveEnLinea)
            Linea(datos, "");
        // Without a key clause to come, the last column line stays open for
        // the text that closes the statement, as a key clause line would.
    }
    if (c.R.ClaveEnLinea) return;
    Linea(datos, CierreColumnas(c));
    Linea(datos, "");
}

std::string TipoEnClave(const Contexto& c, std::string_view tabla, const TableDef& tdf, std::size_t i)
{
    const Field& campo = tdf.Fields.at(i);
    const auto fila = FilaActual(campo);
    if (!fila || (*fila >= FilasEquivalencia && !c.R.Moderno)) return "*** Desconocido ***";
    if (EsAutonumerico(campo))
        return Reemplazo(Foraneas(c.Cual, c.Opciones.Modernas).TipoAutonumerico, "%t", TipoLong(c, campo));
    if (UsaTipoActual(c, *fila)) {
        const bool aTexto = c.R.Moderno && c.R.IndicesEnLinea && ColumnasATexto(c, tdf)[i];
        return aTexto ? "TEXT" : TipoActual(c, campo, *fila);
    }
    const TablaPreparada t(tdf, tabla);
    std::string tipo;
    AgregoTipoPredeterminado(tipo, c, t, i, c.Config.Equivalencias.Actual(c.Cual, *fila));
    return tipo;
}

bool ColumnaNoNula(const Contexto& c, const TableDef& tdf, std::size_t i)
{
    const Field& campo = tdf.Fields.at(i);
    return EsAutonumerico(campo) || (c.Opciones.NotNull && EsNumerico(campo.Type)) ||
           EnListaCamposPK(ConstruyoListaCamposPK(tdf), campo.Name) || campo.Required;
}

std::string NuloDefecto(const Contexto& c, const Field& Campo, std::string_view listaCamposPK)
{
    const bool clave = EnListaCamposPK(listaCamposPK, Campo.Name);
    std::string s;
    const auto fila = FilaActual(Campo);
    if (!fila) {
        AgregoClausula(s, c, Campo, clave, "", false);
        return s;
    }
    const bool actual = UsaTipoActual(c, *fila);
    const std::string tipo = actual ? TipoActual(c, Campo, *fila) : c.Config.Equivalencias.Actual(c.Cual, *fila);
    AgregoClausula(s, c, Campo, clave, tipo, actual && Campo.Type == tipo::Memo);
    return s;
}

std::string ValorDefaultValue(int Cual, const Field& Campo)
{
    std::string s;
    AgregoValorDefaultValue(s, Cual, Campo);
    return s;
}

}  // namespace tarvilo
