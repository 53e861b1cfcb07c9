// Access's default values as each release writes them. The releases the
// captions name copy them as Access keeps them, as the original program
// did; today's releases write them for the column's type, or leave them out
// with the reason. Wherever a default is an Access function (Now(), Date(),
// Time()), the one translator of Access expressions writes it.
#include "generator/escritores/escritores.h"
#include "generator/expresiones/expresiones.h"
#include "generator/escritores/valores.h"
#include "model/texto.h"

#include <charconv>
#include <optional>

namespace tarvilo {

namespace {

bool EsTexto(int type) { return type == tipo::Text || type == tipo::Memo; }

bool EsFecha(int type) { return type == tipo::DateTime || type == tipo::DateTimeExt; }

bool EsNumericoAccess(int type)
{
    return type == tipo::Byte || type == tipo::Integer || type == tipo::Long || type == tipo::Currency ||
           type == tipo::Single || type == tipo::Double || type == tipo::Decimal || type == tipo::BigInt;
}

// A text default as the '...' literal: the double quotes Access keeps
// around it dropped, and apostrophes already around the value taken for
// its delimiters.
std::string LiteralDeTexto(const Dialecto& d, std::string_view valor)
{
    if (EmpiezaCon(valor, "\"")) valor.remove_prefix(1);
    if (!valor.empty() && valor.back() == '"') valor.remove_suffix(1);
    if (EmpiezaCon(valor, "'")) valor.remove_prefix(1);
    if (!valor.empty() && valor.back() == '\'') valor.remove_suffix(1);
    std::string s = "'";
    d.AgregoDentroDeLiteral(s, valor);
    s += '\'';
    return s;
}

// The stored default without the "=" Access may write before it.
std::string_view SinIgual(std::string_view guardado)
{
    std::string_view v = Recortar(guardado);
    if (EmpiezaCon(v, "=")) v = Recortar(v.substr(1));
    return v;
}

// A call without arguments, all there is of the default: Now(), Date() or
// Time(), which the translator writes where the engine has it.
bool EsLlamadaSola(const ExpresionLeida& leida)
{
    return leida.Arbol && leida.Arbol->Tipo == TipoNodo::Llamada && leida.Arbol->Hijos.empty();
}

ExpresionTraducida Llamada(const Dialecto& d, std::string_view expresion, std::string_view tipoEscrito)
{
    const bool soloFecha = CapacidadDe(d.Literales, tipoEscrito).Clase == Familia::Fecha;
    return TraduzcoExpresion(d, expresion, soloFecha ? UsoExpresion::DefectoDeFecha : UsoExpresion::Defecto, "", {});
}

// A number as written, with its sign; nothing for anything else.
std::optional<std::string> Numero(const Nodo& n)
{
    if (n.Tipo == TipoNodo::Numero) return n.Texto;
    if (n.Tipo == TipoNodo::Operacion && n.Op == Operador::Negativo && n.Hijos[0].Tipo == TipoNodo::Numero)
        return "-" + n.Hijos[0].Texto;
    return std::nullopt;
}

bool EsCero(const std::string& numero)
{
    double x = 1;
    std::from_chars(numero.data(), numero.data() + numero.size(), x);
    return x == 0;
}

}  // namespace

std::string ValorDefaultValue(const Dialecto& d, const Field& Campo, std::string_view tipoEscrito)
{
    if (EsTexto(Campo.Type)) return LiteralDeTexto(d, Campo.DefaultValue);
    if (EsFecha(Campo.Type)) {
        const std::string_view expresion = SinIgual(Campo.DefaultValue);
        if (EsLlamadaSola(LeoExpresion(expresion, false)))
            if (ExpresionTraducida x = Llamada(d, expresion, tipoEscrito); !x.Texto.empty()) return std::move(x.Texto);
    }
    return Campo.DefaultValue;
}

DefectoTraducido TraduzcoDefecto(const Dialecto& d, const Field& campo, std::string_view tipoEscrito)
{
    if (EsTexto(campo.Type)) return {LiteralDeTexto(d, campo.DefaultValue), "", false};
    const std::string_view expresion = SinIgual(campo.DefaultValue);
    const ExpresionLeida leida = LeoExpresion(expresion, false);
    const DefectoTraducido sinTraduccion{"", "sin traducción segura", false};
    if (!leida.Arbol) return sinTraduccion;
    const Nodo& n = *leida.Arbol;
    if (EsFecha(campo.Type) && EsLlamadaSola(leida)) {
        ExpresionTraducida x = Llamada(d, expresion, tipoEscrito);
        if (x.Texto.empty()) return {"", "sin equivalente en este motor", false};
        return {std::move(x.Texto), "", true};
    }
    const std::optional<std::string> numero = Numero(n);
    const bool logico = n.Tipo == TipoNodo::Logico;
    if (campo.Type == tipo::Boolean && (logico || numero)) {
        const bool verdad = logico ? !n.Negado : !EsCero(*numero);
        const bool booleano = CapacidadDe(d.Literales, tipoEscrito).Clase == Familia::Booleano;
        if (booleano) return {std::string(verdad ? d.Literales.Verdadero : d.Literales.Falso), "", false};
        return {verdad ? "1" : "0", "", false};
    }
    if (EsNumericoAccess(campo.Type)) {
        if (numero) return {*numero, "", false};
        if (logico && n.Negado) return {"0", "", false};
        if (logico && campo.Type != tipo::Byte) return {"-1", "", false};  // Access's True
    }
    return sinTraduccion;
}

}  // namespace tarvilo
