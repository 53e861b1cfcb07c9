#include "generator/escritores.h"
#include "generator/nombres.h"

namespace tarvilo {

namespace {

// A name in a comment must not end the comment early: within /* */ the marks
// are broken up (some engines nest them), within "--" the line cannot break.
std::string TextoDeComentario(const RasgosMotor& r, std::string_view texto)
{
    std::string s(texto);
    const bool deBloque = !r.ComentarioCierra.empty();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool marca = i + 1 < s.size() && ((s[i] == '*' && s[i + 1] == '/') || (s[i] == '/' && s[i + 1] == '*'));
        if (deBloque && marca) s.insert(++i, 1, ' ');
        if (!deBloque && (s[i] == '\r' || s[i] == '\n')) s[i] = ' ';
    }
    return s;
}

}  // namespace

void Comentario(std::string& s, int Scrip, std::string_view Comen)
{
    const RasgosMotor& r = Rasgos(Scrip);
    if (!r.Comentarios) return;
    s += r.ComentarioAbre;
    s += TextoDeComentario(r, Comen);
    s += r.ComentarioCierra;
    s += FinLinea;
}

bool UsaEsquema(const Contexto& c) { return c.Cual == 2 && !c.Config.Esquema.empty(); }

std::string ConEsquema(const Contexto& c, std::string_view nombre)
{
    return "\"" + c.Config.Esquema + "\"." + Citado(c.Cual, nombre);
}

std::string NombreObjeto(const Contexto& c, std::string_view nombre)
{
    return UsaEsquema(c) ? ConEsquema(c, nombre) : Identificador(c.Cual, nombre);
}

std::string NombreTabla(const Contexto& c, std::string_view nombreLista)
{
    return NombreObjeto(c, c.Nombres.Tabla(nombreLista));
}

std::string Calificado(const Contexto& c, std::string_view nombre)
{
    return UsaEsquema(c) ? ConEsquema(c, nombre) : Citado(c.Cual, nombre);
}

std::string ConstruyoListaCamposPK(const TableDef& tabla)
{
    std::string lista;
    for (const Index& i : tabla.Indexes)
        if (i.Primary) lista += i.Fields;
    return lista + ";";
}

void EscriboTabla(const Contexto& c, const TableDef& tdf, std::string_view nombreLista, Destino& d)
{
    Comentario(d.Datos, c.Cual, std::string("Tabla ") + std::string(nombreLista));
    const NombresTabla& nombres = c.Nombres.De(tdf, nombreLista);
    for (const auto& [escrito, original] : nombres.Acortados)
        Comentario(d.Datos, c.Cual, "Nombre acortado: " + escrito + " (en Access: " + original + ")");
    for (const std::string& nota : NotasActuales(c, tdf, nombres)) Comentario(d.Datos, c.Cual, nota);
    const std::string listaCamposPK = ConstruyoListaCamposPK(tdf);
    bool HayAutonumerico = false;
    Autonumeradores(c, tdf, d.Datos, nombreLista, HayAutonumerico);
    EscriboDropTabla(c, d.Datos, nombreLista, HayAutonumerico);
    EscriboColumnas(c, d.Datos, nombreLista, tdf, listaCamposPK);
    EscriboClavePrimaria(c, tdf, nombreLista, d.Datos);
    EscriboIndices(c, tdf, nombreLista, d);
}

void EscriboPermisos(const Contexto& c, const std::vector<EntradaLista>& lista, std::string& indices)
{
    if (lista.empty()) return;
    Comentario(indices, c.Cual, "Permisos");
    for (const EntradaLista& e : lista) {
        if (!e.Seleccionada) continue;
        Linea(indices, "GRANT SELECT,INSERT,UPDATE,DELETE ON " + NombreTabla(c, e.Nombre) + " TO " + c.Opciones.UsrPermisos +
                           std::string(c.R.Terminador));
    }
}

}  // namespace tarvilo
