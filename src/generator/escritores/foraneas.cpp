// The database's relationships as foreign keys, written once every table,
// key and index of the script exists. A relationship that cannot become a
// key, or not whole, is named in a comment: nothing goes silently.
#include "generator/escritores/escritores.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tarvilo {

namespace {

// Where a relationship's table stands in the run.
enum class Situacion { Elegida, NoElegida, DeSistema, Inexistente };

// The key under which the run's table sets hold a table is its listed name in upper case, so
// lookups ignore case.
std::string ClaveTabla(std::string_view almacenado) { return Mayusculas(NombreLista(almacenado)); }

// The sets are checked in order: a chosen table wins over a system or merely listed one, and any
// other name counts as absent from the database.
Situacion SituacionDe(const TablasRelacionadas& t, const std::string& clave)
{
    if (t.Seleccionadas.count(clave) != 0) return Situacion::Elegida;
    if (t.DeSistema.count(clave) != 0) return Situacion::DeSistema;
    if (t.Listadas.count(clave) != 0) return Situacion::NoElegida;
    return Situacion::Inexistente;
}

std::string MotivoTabla(Situacion s, std::string_view nombre)
{
    const std::string n(nombre);
    switch (s) {
    case Situacion::NoElegida: return "la tabla " + n + " no está entre las elegidas";
    case Situacion::DeSistema: return n + " es una tabla de sistema";
    case Situacion::Inexistente: return "la tabla " + n + " no está en la base de datos";
    case Situacion::Elegida: break;
    }
    // Elegida has no reason; callers ask only about tables that are not chosen.
    return "";
}

// One column pair of a key, by position in each table.
struct Par {
    // Field positions in the child table and the parent table respectively.
    std::size_t Hija, Padre;
};

// The parent's keys that a foreign key may refer to on the engine, as the
// script writes them, each as column positions in key order: the primary
// key (the first primary index, the one written), then the unique indexes
// written whole, where the engine takes them.
std::vector<std::vector<std::size_t>> ClavesReferibles(const Contexto& c, const TablaPreparada& t)
{
    std::vector<std::vector<std::size_t>> claves;
    const TableDef& tdf = t.Tdf;
    const std::vector<bool> largas = ColumnasLargas(c, t);
    for (std::size_t k = 0; k < tdf.Indexes.size(); ++k) {
        const Index& idx = tdf.Indexes[k];
        const bool primaria = k == t.Primaria;
        // The written primary index is always tried. Another index is tried only if it is unique,
        // is not a further primary index, and the engine refers to unique indexes.
        if (!primaria && (idx.Primary || !idx.Unique || c.D.F.Referida != ClaveReferida::IndiceUnico)) continue;
        std::vector<std::size_t> columnas;
        bool entera = true;
        for (const ColumnaIndice& col : t.ColumnasIndices[k]) {
            // A column cut to a prefix, or left out, cannot back a key.
            entera = entera && col.Campo < tdf.Fields.size() && (primaria || !largas[col.Campo]);
            columnas.push_back(col.Campo);
        }
        if (!entera) continue;
        // The primary key goes first, so it is the first key matched and the one DeclaroClave
        // declares.
        if (primaria)
            claves.insert(claves.begin(), std::move(columnas));
        else
            claves.push_back(std::move(columnas));
    }
    return claves;
}

// The pairs in the order of a key whose columns are those referred to.
std::optional<std::vector<Par>> EnOrdenDeClave(const std::vector<Par>& pares,
                                               const std::vector<std::vector<std::size_t>>& claves)
{
    // Each key is tried in turn, and the first whose columns are exactly the pairs' parent
    // columns, in any order, wins. For example, pairs with parents {3,1} against key [1,3] come
    // back ordered (1, 3).
    for (const std::vector<std::size_t>& clave : claves) {
        if (clave.size() != pares.size()) continue;
        std::vector<Par> ordenados;
        for (std::size_t columna : clave) {
            const auto par = std::find_if(pares.begin(), pares.end(), [&](const Par& p) { return p.Padre == columna; });
            if (par == pares.end()) break;
            ordenados.push_back(*par);
        }
        if (ordenados.size() == pares.size()) return ordenados;
    }
    return std::nullopt;
}

// A character or binary type without its length.
std::string SinLargo(const std::string& tipo)
{
    // Only these four types drop their length: "VARCHAR(50)" becomes "VARCHAR", while
    // "DECIMAL(10,2)" stays as it is. Any text after the closing parenthesis is kept.
    static constexpr std::string_view Variables[] = {"CHAR", "VARCHAR", "BINARY", "VARBINARY"};
    const auto abre = tipo.find('(');
    if (abre == std::string::npos) return tipo;
    const std::string base = tipo.substr(0, abre);
    for (std::string_view v : Variables)
        if (base == v) return base + tipo.substr(tipo.find(')', abre) + 1);
    return tipo;
}

bool MismoTipo(TiposClave modo, const std::string& a, const std::string& b)
{
    switch (modo) {
    case TiposClave::Libres: return true;
    case TiposClave::SinLargo: return SinLargo(a) == SinLargo(b);
    case TiposClave::Iguales: return a == b;
    }
    // Any other mode compares as equal.
    return true;
}

// Tables linked by the cascades of one kind of statement, parent to child.
using Grafo = std::map<std::string, std::vector<std::string>>;

// Depth-first, this collects desde and every table below it. A table already in vistos is not
// walked again, so cycles end.
void Alcanzo(const Grafo& g, const std::string& desde, std::vector<std::string>& vistos)
{
    if (std::find(vistos.begin(), vistos.end(), desde) != vistos.end()) return;
    vistos.push_back(desde);
    if (const auto it = g.find(desde); it != g.end())
        for (const std::string& hija : it->second) Alcanzo(g, hija, vistos);
}

// Whether one more cascade from `padre` to `hija` would close a cycle or
// open a second path between two tables.
bool AbreOtroCamino(const Grafo& g, const std::string& padre, const std::string& hija)
{
    // abajo holds the child and every table it already cascades to.
    std::vector<std::string> abajo;
    Alcanzo(g, hija, abajo);
    for (const auto& [desde, hijas] : g) {
        std::vector<std::string> alcanzadas;
        Alcanzo(g, desde, alcanzadas);
        // Only the parent and the tables already cascading to it matter; if any of them reaches a
        // table in abajo, the new edge gives that table a second path. For example, with A→B and
        // A→C, adding B→C: A reaches B and also C, so the result is true.
        if (desde != padre && std::find(alcanzadas.begin(), alcanzadas.end(), padre) == alcanzadas.end()) continue;
        for (const std::string& t : alcanzadas)
            if (std::find(abajo.begin(), abajo.end(), t) != abajo.end()) return true;
    }
    // The parent being below the child means the new edge would close a cycle.
    return std::find(abajo.begin(), abajo.end(), padre) != abajo.end();
}

// An action a relationship asks for.
struct Accion {
    std::string_view Texto;
    // The engine trait that says whether the engine takes this action.
    bool RasgosForanea::*Admite;
    bool Borra;  // set off by a DELETE, else by an UPDATE
    // The action sets the child columns to NULL, so they must all admit nulls.
    bool ANulo;
};

constexpr Accion BorraEnCascada{" ON DELETE CASCADE", &RasgosForanea::BorraEnCascada, true, false};
constexpr Accion BorraANulo{" ON DELETE SET NULL", &RasgosForanea::BorraANulo, true, true};
constexpr Accion ActualizaEnCascada{" ON UPDATE CASCADE", &RasgosForanea::ActualizaEnCascada, false, false};

// Whether the key from `hija` to `padre` closes a cycle of the enforced
// relationships between chosen tables: the parent reaches the child through
// them, or is the child.
bool CierraCiclo(const std::vector<Relation>& relaciones, const TablasRelacionadas& t, const std::string& hija,
                 const std::string& padre)
{
    // The walk goes from the parent up through enforced relationships to their parents, chosen
    // tables only. Reaching the child means the child already sits above the parent, so the new
    // key closes a loop.
    std::vector<std::string> vistos{padre}, pendientes{padre};
    while (!pendientes.empty()) {
        const std::string tabla = std::move(pendientes.back());
        pendientes.pop_back();
        if (tabla == hija) return true;
        for (const Relation& r : relaciones) {
            if ((r.Attributes & relacion::NoExigida) != 0 || ClaveTabla(r.ForeignTable) != tabla) continue;
            const std::string siguiente = ClaveTabla(r.Table);
            if (SituacionDe(t, siguiente) != Situacion::Elegida ||
                std::find(vistos.begin(), vistos.end(), siguiente) != vistos.end())
                continue;
            vistos.push_back(siguiente);
            pendientes.push_back(siguiente);
        }
    }
    return false;
}

// The writer puts foreign keys either into one child's statement (EnTabla) or as standalone
// statements appended to s_ (Escribo, then Termino). The cascade graphs and declared parent keys
// persist across calls on one writer.
class EscritorForaneas {
public:
    // inicio_ marks where this writer's output starts in s, for Termino.
    EscritorForaneas(const Contexto& c, RegistroNombres& nombres, const TablasRelacionadas& t, std::string& s)
        : c_(c), f_(c.D.F), nombres_(nombres), t_(t), s_(s), inicio_(s.size())
    {
    }

    // The keys of one child as clauses of its statement (RasgosForanea::EnTabla).
    RestriccionesEnTabla EnTabla(const std::vector<Relation>& relaciones, const std::string& hija)
    {
        RestriccionesEnTabla r;
        // While enTabla_ is set, notes and clauses go to r instead of s_. It points to the local
        // r, so it is cleared before returning.
        enTabla_ = &r;
        relaciones_ = &relaciones;
        for (const Relation& relacion : relaciones)
            if (ClaveTabla(relacion.ForeignTable) == hija) Escribo(relacion);
        enTabla_ = nullptr;
        return r;
    }

    void Escribo(const Relation& r)
    {
        // ForeignTable holds the foreign key, and Table is the one it refers to.
        const std::string claveHija = ClaveTabla(r.ForeignTable), clavePadre = ClaveTabla(r.Table);
        const Situacion hija = SituacionDe(t_, claveHija), padre = SituacionDe(t_, clavePadre);
        // A relationship between tables the script does not hold is none of its business.
        if (hija != Situacion::Elegida && padre != Situacion::Elegida) return;
        // One of a chosen child went with the child's own statement.
        if (f_.EnTabla && enTabla_ == nullptr && hija == Situacion::Elegida) return;
        const auto sinClave = [&](const std::string& motivo) {
            Nota("Relación " + r.Name + " sin clave foránea: " + motivo);
        };
        // From here on, each failure ends in a note naming its reason.
        if ((r.Attributes & relacion::NoExigida) != 0) return sinClave("Access no la exige");
        if (hija != Situacion::Elegida) return sinClave(MotivoTabla(hija, NombreLista(r.ForeignTable)));
        if (padre != Situacion::Elegida) return sinClave(MotivoTabla(padre, NombreLista(r.Table)));
        if (r.Fields.empty()) return sinClave("no tiene columnas");

        // A chosen table can still be missing from Elegidas; that case is reported as absent.
        const auto ih = t_.Elegidas.find(claveHija), ip = t_.Elegidas.find(clavePadre);
        if (ih == t_.Elegidas.end()) return sinClave(MotivoTabla(Situacion::Inexistente, NombreLista(r.ForeignTable)));
        if (ip == t_.Elegidas.end()) return sinClave(MotivoTabla(Situacion::Inexistente, NombreLista(r.Table)));
        const TablasRelacionadas::Elegida& h = ih->second;
        const TablasRelacionadas::Elegida& p = ip->second;
        std::vector<Par> pares;
        for (const RelationField& campo : r.Fields) {
            // A result equal to the field count means the column was not found.
            const std::size_t ch = PosicionCampo(h.Tabla, campo.ForeignName);
            if (ch == h.Tabla.Fields.size()) return sinClave("la columna " + campo.ForeignName + " no está en la tabla " + h.NombreLista);
            const std::size_t cp = PosicionCampo(p.Tabla, campo.Name);
            if (cp == p.Tabla.Fields.size()) return sinClave("la columna " + campo.Name + " no está en la tabla " + p.NombreLista);
            pares.push_back({ch, cp});
        }
        EscriboClave(r, claveHija, h, clavePadre, p, std::move(pares));
    }

    // Ends the block with an empty line, as the index statements end theirs.
    void Termino()
    {
        // If this writer wrote nothing, no trailing line is added.
        if (s_.size() == inicio_) return;
        // The empty line is added unless the block already ends with one.
        if (!(s_.size() >= inicio_ + 4 && s_.compare(s_.size() - 4, 4, "\r\n\r\n") == 0)) Linea(s_, "");
    }

private:
    void Nota(std::string_view texto)
    {
        // In-table mode sends notes to the statement's own notes; standalone notes follow the
        // section header.
        if (enTabla_ != nullptr) return c_.D.Comentario(enTabla_->Notas, texto);
        Cabecera();
        c_.D.Comentario(s_, texto);
    }

    std::string Tabla(const std::string& nombre) const
    {
        std::string s;
        // With quoted names the table is written qualified; otherwise its name is left to the
        // engine's Identificador (PorVer).
        if (f_.NombresCitados)
            c_.D.AgregoCalificado(s, nombre);
        else
            c_.D.AgregoObjeto(s, nombre, Escritura::PorVer);
        return s;
    }

    std::string Columnas(const NombresTabla& n, const std::vector<Par>& pares, bool hija) const
    {
        std::string lista;
        for (const Par& par : pares) {
            if (!lista.empty()) lista += ", ";
            // hija picks the child position of each pair, otherwise the parent's.
            lista += c_.D.Identificador(n.Columnas[hija ? par.Hija : par.Padre]);
        }
        return lista;
    }

    std::string MotivoClave(const NombresTabla& np, const std::vector<Par>& pares) const
    {
        std::string que = "la clave primaria";
        // The reason names every kind of key the engine could refer to under Referida.
        if (f_.Referida == ClaveReferida::Restriccion) que += " ni una restricción única";
        if (f_.Referida == ClaveReferida::IndiceUnico) que += " ni un índice único";
        return "(" + Columnas(np, pares, false) + ") no es " + que + " de " + np.Tabla + " en este script";
    }

    std::optional<std::string> MotivoTipos(const TablasRelacionadas::Elegida& h, const NombresTabla& nh,
                                           const TablasRelacionadas::Elegida& p, const NombresTabla& np,
                                           const std::vector<Par>& pares) const
    {
        for (const Par& par : pares) {
            const std::string th = TipoEnClave(c_, h.Preparada, par.Hija);
            const std::string tp = TipoEnClave(c_, p.Preparada, par.Padre);
            // The first pair whose key types differ under the engine's mode supplies the reason.
            if (!MismoTipo(f_.Tipos, th, tp))
                return nh.Tabla + "." + nh.Columnas[par.Hija] + " es " + th + " y " + np.Tabla + "." +
                       np.Columnas[par.Padre] + " es " + tp + ": este motor exige el mismo tipo";
        }
        return std::nullopt;
    }

    void EscriboClave(const Relation& r, const std::string& claveHija, const TablasRelacionadas::Elegida& h,
                      const std::string& clavePadre, const TablasRelacionadas::Elegida& p, std::vector<Par> pares)
    {
        const NombresTabla nh = nombres_.Columnas(h.Preparada);
        const NombresTabla np = nombres_.Columnas(p.Preparada);
        std::vector<std::pair<std::string, std::string>> acortados;
        // Each name the register shortens is noted along with its form in Access.
        const std::string nombre = nombres_.Foranea(Mayusculas(h.NombreLista), r.Name, acortados);
        for (const auto& [escrito, original] : acortados)
            Nota("Nombre acortado: " + escrito + " (en Access: " + original + ")");

        std::optional<std::string> impide;
        // The pairs are put in the parent key's column order, so the child and parent lists line
        // up with a key the engine knows.
        if (auto ordenados = EnOrdenDeClave(pares, ClavesReferibles(c_, p.Preparada)))
            pares = std::move(*ordenados);
        else
            impide = MotivoClave(np, pares);
        // Types are checked only once a key has been found.
        if (!impide) impide = MotivoTipos(h, nh, p, np, pares);

        const std::string hija = Tabla(nh.Tabla), padre = Tabla(np.Tabla);
        const std::string clave = f_.NombresCitados ? c_.D.Citado(nombre) : c_.D.Identificador(nombre);
        const std::string columnasHija = Columnas(nh, pares, true), columnasPadre = Columnas(np, pares, false);
        std::string sentencia = Relleno(f_.Sentencia, {{'T', hija}, {'N', clave}, {'F', columnasHija},
                                                       {'P', padre}, {'R', columnasPadre}});
        // A key that cannot be made is still written, as a commented reason and statement, so the
        // reader sees what was left out.
        if (impide) {
            Nota("Clave foránea " + nombre + " sin crear: " + *impide);
            Nota(sentencia + std::string(c_.D.R.Terminador));
            return;
        }
        sentencia += Acciones(r, nombre, claveHija, clavePadre, h, nh, pares);
        if (enTabla_ != nullptr) {
            // In-table clauses get the engine's Diferida text only when CierraCiclo finds that the
            // key closes a loop of enforced relationships.
            if (!f_.Diferida.empty() && CierraCiclo(*relaciones_, t_, claveHija, clavePadre)) sentencia += f_.Diferida;
            enTabla_->Clausulas.push_back(std::move(sentencia));
            return;
        }
        // For standalone keys only, the parent's key may need declaring first.
        DeclaroClave(clavePadre, np, p);
        Cabecera();
        Linea(s_, sentencia + std::string(c_.D.R.Terminador));
        if (c_.D.R.LineaTrasIndice) Linea(s_, "");
    }

    std::string Acciones(const Relation& r, const std::string& nombre, const std::string& claveHija,
                         const std::string& clavePadre, const TablasRelacionadas::Elegida& h, const NombresTabla& nh,
                         const std::vector<Par>& pares)
    {
        std::vector<const Accion*> pedidas;
        // Cascade delete takes precedence: a relationship asking for both cascade and set-null
        // delete gets only the cascade, and the other is noted.
        if ((r.Attributes & relacion::BorraEnCascada) != 0) {
            pedidas.push_back(&BorraEnCascada);
            if ((r.Attributes & relacion::BorraANulo) != 0)
                Nota("Clave foránea " + nombre + " sin ON DELETE SET NULL: la relación pide también ON DELETE CASCADE");
        } else if ((r.Attributes & relacion::BorraANulo) != 0) {
            pedidas.push_back(&BorraANulo);
        }
        if ((r.Attributes & relacion::ActualizaEnCascada) != 0) pedidas.push_back(&ActualizaEnCascada);

        std::optional<std::size_t> conRegla;
        // This is checked only when the engine refuses actions on columns a CHECK reads; the last
        // such child column in the key is the one named.
        if (f_.AccionesSinReglas && !pedidas.empty()) {
            const std::vector<bool> leidas = ColumnasEnReglas(c_, h.Preparada, nh);
            for (const Par& par : pares)
                if (leidas[par.Hija]) conRegla = par.Hija;
        }
        std::string texto;
        for (const Accion* a : pedidas) {
            const std::string sin = "Clave foránea " + nombre + " sin" + std::string(a->Texto) + ": ";
            // Admite picks the engine's trait for this action through a member pointer.
            if (!(f_.*(a->Admite))) {
                Nota(sin + "este motor no la admite");
                continue;
            }
            if (conRegla) {
                Nota(sin + "una restricción CHECK lee la columna " + nh.Columnas[*conRegla] +
                     ", y este motor no cambia por acciones una columna que lee un CHECK");
                continue;
            }
            // SET NULL needs every child column of the key to admit nulls; the first column that
            // does not is named.
            if (a->ANulo)
                if (const auto nn = std::find_if(pares.begin(), pares.end(),
                                                 [&](const Par& par) { return ColumnaNoNula(c_, h.Preparada, par.Hija); });
                    nn != pares.end()) {
                    Nota(sin + "la columna " + nh.Columnas[nn->Hija] + " no admite nulos");
                    continue;
                }
            // Delete and update cascades are tracked in separate graphs, so the one-path limit
            // holds per kind of statement.
            Grafo& g = a->Borra ? borrados_ : actualizados_;
            if (f_.CascadasEnArbol && AbreOtroCamino(g, clavePadre, claveHija)) {
                Nota(sin + "este motor no admite dos caminos de acciones en cascada hasta una tabla");
                continue;
            }
            // The edge is added only when the action is written, so refused actions never count
            // against later keys.
            g[clavePadre].push_back(claveHija);
            texto += a->Texto;
        }
        return texto;
    }

    // Where the engine refers to a parent only through its declared primary
    // key, the script's key (a unique index) is declared before the first
    // foreign key that needs it.
    void DeclaroClave(const std::string& clavePadre, const NombresTabla& np, const TablasRelacionadas::Elegida& p)
    {
        // insert's second is false for a parent already declared, so each parent is declared at
        // most once per writer.
        if (f_.DeclaraClave.empty() || !declaradas_.insert(clavePadre).second) return;
        const auto claves = ClavesReferibles(c_, p.Preparada);
        std::vector<Par> pares;
        // claves is not empty here, because EscriboClave only reaches this point after
        // EnOrdenDeClave matched a key, and front() is the primary key where it exists. Pairs hold
        // the position as parent too, since Columnas reads Padre.
        for (std::size_t i : claves.front()) pares.push_back({i, i});
        Cabecera();
        const std::string tabla = Tabla(np.Tabla), columnas = Columnas(np, pares, false);
        Linea(s_, Relleno(f_.DeclaraClave, {{'T', tabla}, {'F', columnas}}) + std::string(c_.D.R.Terminador));
        if (c_.D.R.LineaTrasIndice) Linea(s_, "");
    }

    void Cabecera()
    {
        // The section header is written once, just before the block's first line or note.
        if (!cabecera_) c_.D.Comentario(s_, "Claves foráneas");
        cabecera_ = true;
    }

    const Contexto& c_;
    const RasgosForanea& f_;
    RegistroNombres& nombres_;
    const TablasRelacionadas& t_;
    std::string& s_;
    const std::size_t inicio_;
    bool cabecera_ = false;
    // Parent tables whose key DeclaroClave has already written.
    std::unordered_set<std::string> declaradas_;
    // Cascades written so far, for deletes and for updates, parent to children.
    Grafo borrados_, actualizados_;
    // While the keys of one child go into its statement: where they go, and
    // every relationship, for the cycles.
    RestriccionesEnTabla* enTabla_ = nullptr;
    const std::vector<Relation>* relaciones_ = nullptr;
};

}  // namespace

RestriccionesEnTabla ClavesForaneasEnTabla(const Contexto& c, RegistroNombres& nombres,
                                           const std::vector<Relation>& relaciones, const TablasRelacionadas& t,
                                           const std::string& hija)
{
    // In-table mode writes nothing to the string; everything comes back in the returned value, and
    // each call starts with empty cascade graphs.
    std::string nada;
    return EscritorForaneas(c, nombres, t, nada).EnTabla(relaciones, hija);
}

void EscriboClavesForaneas(const Contexto& c, RegistroNombres& nombres, const std::vector<Relation>& relaciones,
                           const TablasRelacionadas& t, std::string& indices)
{
    // One writer handles every relationship, so cascade paths and declared keys are checked across
    // the whole script.
    EscritorForaneas escritor(c, nombres, t, indices);
    for (const Relation& r : relaciones) escritor.Escribo(r);
    escritor.Termino();
}

}  // namespace tarvilo
