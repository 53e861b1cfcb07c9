#include "generator/escritores.h"
#include "generator/nombres.h"
#include "model/texto.h"

#include <array>

namespace tarvilo {

namespace {

bool EsNumerico(int type)
{
    return type == tipo::Boolean || type == tipo::Integer || type == tipo::Long || type == tipo::Currency ||
           type == tipo::Single || type == tipo::Double;
}

bool EsTexto(int type) { return type == tipo::Text || type == tipo::Memo; }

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

bool EsClave(const Field& campo, std::string_view listaCamposPK)
{
    // A descending key column is a key column all the same.
    for (const char* marca : {"+", "-"})
        if (listaCamposPK.find(marca + campo.Name + ";") != std::string_view::npos) return true;
    return false;
}

std::string SufijoMemo(const Contexto& c)
{
    const std::string& memo = c.Config.Equivalencias.Actual(c.Cual, *FilaDeTipo(tipo::Memo));
    switch (c.R.Memo) {
    case CondicionMemo::Nunca: return "";
    case CondicionMemo::Siempre: return std::string(c.R.MemoSufijo);
    case CondicionMemo::SoloSi: return memo == c.R.MemoNombre ? std::string(c.R.MemoSufijo) : "";
    case CondicionMemo::SalvoSi: return memo != c.R.MemoNombre ? std::string(c.R.MemoSufijo) : "";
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

std::string TipoLong(const Contexto& c, const Field& campo)
{
    const int fila = *FilaDeTipo(tipo::Long);
    return UsaTipoActual(c, fila) ? TipoActual(c, campo, fila) : c.Config.Equivalencias.Actual(c.Cual, fila);
}

std::string ClausulaAutoIncremento(const Contexto& c, const Field& campo, std::string_view secuenciaBase)
{
    const std::string secuencia = Identificador(c.Cual, secuenciaBase);
    // The very type of every other Long column, so that keys and the columns
    // that refer to them match.
    return Reemplazo(Reemplazo(c.R.AutoIncremento, "%t", TipoLong(c, campo)), "%s",
                     DentroDeLiteral(c.Cual, secuencia));
}

std::string Clausula(const Contexto& c, const Field& campo, std::string_view listaPK, std::string_view tipo,
                     bool textoLargo);

// The type of a column that is not an autonumber, as the script writes it.
std::string TipoDeColumna(const Contexto& c, std::string_view tabla, const Field& campo, bool aTexto)
{
    const int fila = *FilaActual(campo);
    if (UsaTipoActual(c, fila)) return aTexto ? "TEXT" : TipoActual(c, campo, fila);
    const std::string& nombreTipo = c.Config.Equivalencias.Actual(c.Cual, fila);
    std::string texto;
    if (campo.Type == tipo::DateTime && c.R.TimestampAuditoria &&
        EsColumnaAuditoria(Mayusculas(tabla), Mayusculas(campo.Name)))
        texto = "TIMESTAMP";
    else
        texto = nombreTipo;

    if (campo.Type == tipo::Boolean && c.Cual == 2 && nombreTipo == "NUMBER") texto += "(1)";
    if (campo.Type == tipo::Text) {
        texto += '(';
        texto += std::to_string(campo.Size);
        texto += ')';
    }
    if (campo.Type == tipo::Memo) texto += SufijoMemo(c);
    return texto;
}

std::string TipoYClausula(const Contexto& c, std::string_view tabla, const Field& campo, std::string_view listaPK,
                          bool aTexto)
{
    const int fila = *FilaActual(campo);
    const std::string tipo = TipoDeColumna(c, tabla, campo, aTexto);
    const bool actual = UsaTipoActual(c, fila);
    const bool largo = actual && (aTexto || campo.Type == tipo::Memo);
    std::string texto = " " + tipo;
    texto += Clausula(c, campo, listaPK, actual ? tipo : c.Config.Equivalencias.Actual(c.Cual, fila), largo);
    if (EsTexto(campo.Type)) texto += c.R.SufijoCase;
    return texto;
}

std::string TextoColumna(const Contexto& c, std::string_view tabla, const NombresTabla& n, std::size_t i,
                         const Field& campo, std::string_view listaPK, bool aTexto)
{
    std::string texto = Identificador(c.Cual, n.Columnas[i]);
    const auto fila = FilaActual(campo);
    if (!fila || (*fila >= FilasEquivalencia && !c.R.Moderno))
        texto += " *** Desconocido ***";
    else if (EsAutonumerico(campo))
        texto += ClausulaAutoIncremento(c, campo, n.Secuencias[i].empty() ? NombreSecuencia(n.Tabla, n.Columnas[i])
                                                                   : n.Secuencias[i]);
    else
        texto += TipoYClausula(c, tabla, campo, listaPK, aTexto);
    return texto;
}

bool TienePrimaria(const TableDef& tdf)
{
    for (const Index& i : tdf.Indexes)
        if (i.Primary) return true;
    return false;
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
    const NombresTabla& nombres = c.Nombres.De(tdf, tabla);
    const bool recrea = c.R.Recrea && c.Opciones.Drop;
    Linea(datos, (recrea ? "RECREATE TABLE " : "CREATE TABLE ") + NombreObjeto(c, nombres.Tabla) + "(");
    const bool conClave = TienePrimaria(tdf);
    const std::size_t n = tdf.Fields.size();
    const std::vector<bool> aTexto = ColumnasATexto(c, tdf);
    for (std::size_t i = 0; i < n; ++i) {
        datos += Sangria;
        datos += TextoColumna(c, tabla, nombres, i, tdf.Fields[i], listaCamposPK, aTexto[i]);
        const bool ultima = i + 1 == n;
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
    return TipoDeColumna(c, tabla, campo, ColumnasATexto(c, tdf)[i]);
}

bool ColumnaNoNula(const Contexto& c, const TableDef& tdf, std::size_t i)
{
    const Field& campo = tdf.Fields.at(i);
    return EsAutonumerico(campo) || (c.Opciones.NotNull && EsNumerico(campo.Type)) ||
           EsClave(campo, ConstruyoListaCamposPK(tdf)) || campo.Required;
}

std::string NuloDefecto(const Contexto& c, const Field& Campo, std::string_view listaCamposPK)
{
    const auto fila = FilaActual(Campo);
    if (!fila) return Clausula(c, Campo, listaCamposPK, "", false);
    const bool actual = UsaTipoActual(c, *fila);
    const std::string tipo = actual ? TipoActual(c, Campo, *fila) : c.Config.Equivalencias.Actual(c.Cual, *fila);
    return Clausula(c, Campo, listaCamposPK, tipo, actual && Campo.Type == tipo::Memo);
}

namespace {

std::string Clausula(const Contexto& c, const Field& Campo, std::string_view listaCamposPK, std::string_view tipo,
                     bool textoLargo)
{
    const bool noNulo = (c.Opciones.NotNull && EsNumerico(Campo.Type)) || EsClave(Campo, listaCamposPK) ||
                        Campo.Required;
    // MySQL takes a default for a large text column only as an expression.
    const bool entreParentesis = textoLargo && c.R.DefectoTextoLargoEntreParentesis;
    const auto valor = [&](std::string v) { return entreParentesis ? "(" + v + ")" : v; };
    std::string defecto;
    if (!Recortar(Campo.DefaultValue).empty()) {
        if (!c.R.Moderno) {
            defecto = std::string(c.R.PalabraDefault) + ValorDefaultValue(c.Cual, Campo);
        } else if (const DefectoTraducido d = TraduzcoDefecto(c, Campo, tipo); !d.Valor.empty()) {
            defecto = std::string(c.R.PalabraDefault) + valor(d.Valor);
        }
    } else if (c.Cual == 2 && Campo.Type == tipo::Memo &&
               c.Config.Equivalencias.Actual(2, *FilaDeTipo(tipo::Memo)) == "CLOB") {
        defecto = " DEFAULT EMPTY_CLOB()";
    } else if (c.Opciones.Default && EsTexto(Campo.Type)) {
        defecto = std::string(c.R.PalabraDefault) + valor("''");
    }

    const std::string nulo = noNulo ? " NOT NULL" : std::string(c.R.NuloPermitido);
    return c.R.DefaultAntesQueNulo ? defecto + nulo : nulo + defecto;
}

}  // namespace

std::string ValorDefaultValue(int Cual, const Field& Campo)
{
    std::string_view valor = Campo.DefaultValue;
    if (EsTexto(Campo.Type)) {
        if (EmpiezaCon(valor, "\"")) valor.remove_prefix(1);
        if (!valor.empty() && valor.back() == '"') valor.remove_suffix(1);
        // Apostrophes already around the value delimit it; any inside are doubled.
        if (EmpiezaCon(valor, "'")) valor.remove_prefix(1);
        if (!valor.empty() && valor.back() == '\'') valor.remove_suffix(1);
        return "'" + DentroDeLiteral(Cual, valor) + "'";
    }
    if (Campo.Type == tipo::DateTime && valor == "Now()") return std::string(Rasgos(Cual).Ahora);
    return std::string(valor);
}

}  // namespace tarvilo
