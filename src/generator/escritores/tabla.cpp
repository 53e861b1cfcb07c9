/*
 * Fills templates and writes one table's part of a script in a fixed order. First come the
 * comments on shortened names and the notes, then sequences and the DROP, then the CREATE's
 * columns, primary key and in-table clauses, then the indexes. Rules that cannot stay in the
 * table, and descriptions, go to Despues. EscriboPermisos writes one grant per selected table.
 */
#include "generator/escritores/escritores.h"

#include <algorithm>

namespace tarvilo {

// Copies the template up to each '%'. "%X" becomes the value given for letter X, and a '%' whose
// letter has no value is kept and reading resumes after it. With enLineas, each '\n' becomes
// FinLinea. For example, "DROP TABLE %T%E" with T = "X" and E = ";" gives "DROP TABLE X;".
void Relleno(std::string& s, std::string_view plantilla, std::initializer_list<std::pair<char, std::string_view>> valores,
             bool enLineas)
{
    const char* p = plantilla.data();
    const char* const fin = p + plantilla.size();
    while (p != fin) {
        const char* marca = p;
        while (marca != fin && *marca != '%' && !(enLineas && *marca == '\n')) ++marca;
        s.append(p, marca);
        if (marca == fin) return;
        if (*marca == '\n') {
            s += FinLinea;
            p = marca + 1;
            continue;
        }
        // A '%' at the end of the template reads its letter as '\0'.
        const char letra = marca + 1 != fin ? marca[1] : '\0';
        const auto v = std::find_if(valores.begin(), valores.end(), [&](const auto& par) { return par.first == letra; });
        if (v == valores.end()) {
            s += '%';
            p = marca + 1;
        } else {
            s += v->second;
            p = marca + 2;
        }
    }
}

std::string Relleno(std::string_view plantilla, std::initializer_list<std::pair<char, std::string_view>> valores)
{
    std::string s;
    Relleno(s, plantilla, valores);
    return s;
}

void EscriboTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d)
{
    EscriboTabla(c, t, n, d, RestriccionesEnTabla{});
}

void EscriboTabla(const Contexto& c, const TablaPreparada& t, const NombresTabla& n, Destino& d,
                  const RestriccionesEnTabla& foraneas)
{
    const Dialecto& D = c.D;
    D.Comentario(d.Datos, "Tabla ", t.NombreLista);
    for (const auto& [escrito, original] : n.Acortados)
        D.Comentario(d.Datos, "Nombre acortado: " + escrito + " (en Access: " + original + ")");
    for (const std::string& nota : NotasTabla(c, t, n)) D.Comentario(d.Datos, nota);
    if (const auto i = AutonumericoSinIndice(c, t))
        D.Comentario(d.Datos,
                     "Índice añadido en " + n.Columnas[*i] + ": este motor exige que un autonumérico encabece un índice");
    // This is a copy, so ReglasEnTabla can add to it without changing the caller's constraints.
    RestriccionesEnTabla enTabla = foraneas;
    // Rules go inside the CREATE only when the engine allows it. Otherwise they are written after
    // the table, in d.Despues.
    const bool reglasEnTabla = c.Opciones.Validaciones && D.R.ReglasEnTabla;
    if (reglasEnTabla) ReglasEnTabla(c, t, n, enTabla);
    d.Datos += enTabla.Notas;
    std::string tabla;
    D.AgregoObjeto(tabla, n.Tabla, n.TablaEscrita);
    bool HayAutonumerico = false;
    // This must run before EscriboDropTabla, which reads the HayAutonumerico it sets.
    Autonumeradores(c, t, n, tabla, d.Datos, HayAutonumerico);
    EscriboDropTabla(c, d.Datos, tabla, HayAutonumerico);
    EscriboColumnas(c, d.Datos, t, n, tabla);
    EscriboClavePrimaria(c, t, n, d.Datos);
    // The statement's last line is still open, as the index stage closes it.
    for (const std::string& clausula : enTabla.Clausulas) {
        Linea(d.Datos, ",");
        d.Datos += Sangria;
        d.Datos += clausula;
    }
    EscriboIndices(c, t, n, d);
    if (c.Opciones.Validaciones && !reglasEnTabla) EscriboReglas(c, t, n, d.Despues);
    if (c.Opciones.Comentarios) EscriboDescripciones(c, t, n, d.Despues);
}

void EscriboPermisos(const Contexto& c, const std::vector<EntradaLista>& lista, std::string& indices)
{
    if (lista.empty()) return;
    c.D.Comentario(indices, "Permisos");
    // An engine with no grant template gets one comment instead of grants.
    if (c.D.R.Otorga.empty()) {
        c.D.Comentario(indices, "Sin permisos que otorgar: este motor no tiene usuarios");
        return;
    }
    for (const EntradaLista& e : lista) {
        if (!e.Seleccionada) continue;
        std::string tabla;
        // The name comes through NombreDeTabla, so it matches the name the CREATE wrote for the
        // same list entry.
        c.D.AgregoObjeto(tabla, NombreDeTabla(c.D, e.Nombre), Escritura::PorVer);
        Relleno(indices, c.D.R.Otorga, {{'T', tabla}, {'U', c.Opciones.UsrPermisos}});
        Linea(indices, c.D.R.Terminador);
    }
}

}  // namespace tarvilo
