#include "generator/corrida/corrida.h"

#include "generator/corrida/equipo.h"
#include "generator/escritores/escritores.h"
#include "generator/escritores/filas_vivas.h"
#include "generator/escritores/hijas.h"
#include "generator/escritores/inserciones.h"
#include "generator/escritores/sentencias.h"
#include "generator/corrida/salida.h"
#include "generator/expresiones/vistas.h"
#include "model/texto.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace tarvilo {

std::string TextoProgreso(const std::string& tabla, int cual, Version version)
{
    return "Generando Tabla " + tabla + " para " + std::string(CaptionDe(cual, version));
}

std::string TextoProgresoFilas(const std::string& tabla, std::uint64_t filas,
                               const std::vector<std::string_view>& motores)
{
    // Past three names the line would no longer fit a terminal or the page.
    constexpr std::size_t Nombrados = 3;
    std::string texto = "Generando filas de Tabla " + tabla;
    const std::size_t n = motores.size();
    const std::size_t mostrados = n > Nombrados ? Nombrados - 1 : n;
    for (std::size_t i = 0; i < mostrados; ++i) {
        texto += i == 0 ? " para " : i + 1 == n ? " y " : ", ";
        texto += motores[i];
    }
    if (mostrados < n) texto += " y " + std::to_string(n - mostrados) + " más";
    return texto + ": " + Miles(filas) + (filas == 1 ? " fila" : " filas");
}

namespace {

namespace fs = std::filesystem;

std::string Pregunta(const std::string& ruta) { return "El archivo " + ruta + " ya existe, desea borrarlo ?"; }

// Opens the data file ("D") or the index file ("I") of an engine; with
// `compartido`, an earlier script of the same run goes to the same file, and
// how this one takes its place waits until it is placed. Reports its own
// failure and returns it.
std::optional<ErrorJet> AbroArchivoScrip(std::string_view Tipo, const std::string& rutaDatos, ArchivoScrip& Nfile,
                                         InterfazUsuario& interfaz, bool compartido)
{
    try {
        Nfile.Abrir(Tipo == "I" ? RutaIndice(rutaDatos) : rutaDatos, compartido);
        return std::nullopt;
    } catch (const ErrorJet& e) {
        Nfile.Descarto();
        interfaz.MostrarError(e.Numero, e.Descripcion);
        return e;
    }
}

// Whether to delete a target that has content, when nobody has decided yet.
void PreguntoSiBorro(ArchivoScrip& Nfile, InterfazUsuario& interfaz)
{
    if (Nfile.PorDecidir())
        Nfile.Decido(interfaz.PreguntarSiNo(Pregunta(Nfile.Ruta())) ? Colocacion::Reemplazo : Colocacion::Agregado);
}

// Puts a finished script in place, asking first when its target gained
// content since it was opened. Throws ErrorJet.
void ColocoArchivoScrip(ArchivoScrip& Nfile, InterfazUsuario& interfaz)
{
    PreguntoSiBorro(Nfile, interfaz);
    Nfile.Coloco();
}

// The selected tables in the order the run writes them. With DROP, a table
// whose children of an earlier run still stand cannot be dropped, so each
// table comes after every table that refers to it (`aristas`: child, parent,
// by upper-cased list name); otherwise, and to break a cycle, the list's order.
std::vector<const EntradaLista*> OrdenTablas(const std::vector<EntradaLista>& lista,
                                             const std::vector<std::pair<std::string, std::string>>& aristas)
{
    std::vector<const EntradaLista*> elegidas;
    for (const EntradaLista& e : lista)
        if (e.Seleccionada) elegidas.push_back(&e);
    if (aristas.empty()) return elegidas;

    std::unordered_map<std::string, std::size_t> posicion;
    for (std::size_t i = 0; i < elegidas.size(); ++i) posicion.try_emplace(Mayusculas(elegidas[i]->Nombre), i);

    std::vector<std::size_t> hijasPendientes(elegidas.size());
    std::vector<std::vector<std::size_t>> padres(elegidas.size());
    for (const auto& [hija, padre] : aristas) {
        const auto h = posicion.find(hija), p = posicion.find(padre);
        if (h == posicion.end() || p == posicion.end() || h->second == p->second) continue;
        padres[h->second].push_back(p->second);
        ++hijasPendientes[p->second];
    }
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> listas;
    for (std::size_t i = 0; i < elegidas.size(); ++i)
        if (hijasPendientes[i] == 0) listas.push(i);
    std::vector<bool> puesta(elegidas.size());
    std::vector<const EntradaLista*> orden;
    std::size_t primeraSinPoner = 0;
    while (orden.size() < elegidas.size()) {
        std::size_t i;
        if (!listas.empty()) {
            i = listas.top();
            listas.pop();
            if (puesta[i]) continue;
        } else {
            while (puesta[primeraSinPoner]) ++primeraSinPoner;
            i = primeraSinPoner;
        }
        puesta[i] = true;
        orden.push_back(elegidas[i]);
        for (std::size_t p : padres[i])
            if (--hijasPendientes[p] == 0 && !puesta[p]) listas.push(p);
    }
    return orden;
}

// A written table as the views of the run read it.
TablaDeVista ParaVistas(const Dialecto& d, const TablaPreparada& t, const NombresTabla& nombres)
{
    TablaDeVista v;
    d.AgregoObjeto(v.Nombre, nombres.Tabla, nombres.TablaEscrita);
    for (std::size_t i = 0; i < t.Tdf.Fields.size(); ++i) {
        if (t.Complejas[i]) continue;
        v.Campos.push_back(t.Campos[i].Mayusculas);
        std::string columna;
        d.AgregoIdentificador(columna, nombres.Columnas[i], nombres.ColumnasEscritas[i]);
        v.Columnas.push_back(std::move(columna));
        v.Clases.push_back(ClaseDeCampo(t.Tdf.Fields[i].Type));
        v.Decimales.push_back(t.Tdf.Fields[i].Type == tipo::Currency || t.Tdf.Fields[i].Type == tipo::Decimal);
        if (t.EnClave[i]) v.Clave.push_back(t.Campos[i].Mayusculas);
    }
    return v;
}

// One ticked engine for the length of a run: its dialect, the names its
// script has used, and its files, which stay open from the first table to the last.
struct MotorEnCurso {
    MotorEnCurso(int cual, const OpcionesScript& opciones, const Configuracion& config,
                 const std::vector<EntradaLista>& lista)
        : Cual(cual), D(cual, VersionDe(opciones), config), C{D, opciones}, Nombres(D)
    {
        Resultado.Cual = cual;
        Resultado.VersionEscrita = VersionDe(opciones);
        for (const EntradaLista& e : lista)
            if (e.Seleccionada) Nombres.ConozcoTabla(e.Nombre);
    }
    const int Cual;
    const Dialecto D;
    const Contexto C;
    RegistroNombres Nombres;
    ArchivoScrip Datos;
    ArchivoScrip IndicesPropio;
    bool Separado = false;
    // An earlier script of the run goes to the same file: asked when placed.
    bool DatosCompartidos = false, IndicesCompartidos = false;
    bool Vivo = true;
    ResultadoMotor Resultado;
    // The tables as the views read them, by upper-cased list name.
    std::unordered_map<std::string, TablaDeVista> TablasVista;
    // One table's text; kept between tables so that its memory is reused.
    std::string TextoDatos;
    std::string TextoIndices;
    // With the rows: the sequence or generator each table's autonumber got,
    // by upper-cased list name, for the statement that sets it after them.
    std::unordered_map<std::string, SecuenciaEscrita> Secuencias;

    // A live target instead of the files: the data file's text goes to it
    // statement by statement at once, the index file's once the rows are in.
    SalidaViva* Conexion = nullptr;
    std::optional<PartoSentencias> Partes;
    std::string Pospuesto;
    bool Pospone = true;

    ArchivoScrip& Indices() { return Separado ? IndicesPropio : Datos; }

    // `tabla`: the list name the text belongs to, for a live target's messages.
    void EscriboDatos(std::string_view texto, const std::string& tabla = {})
    {
        if (Conexion == nullptr) Datos.Escribir(texto);
        else Ejecuto(texto, tabla);
    }
    void EscriboIndices(std::string_view texto, const std::string& tabla = {})
    {
        if (Conexion == nullptr) Indices().Escribir(texto);
        else if (Pospone) Pospuesto += texto;
        else Ejecuto(texto, tabla);
    }
    // The rows are in: what waited for them goes to the live target.
    void SueltoPospuesto()
    {
        if (Conexion == nullptr || !Pospone) return;
        Pospone = false;
        Ejecuto(Pospuesto, {});
        Pospuesto.clear();
        Pospuesto.shrink_to_fit();
    }

    void Ejecuto(std::string_view texto, const std::string& tabla)
    {
        if (!Partes) Partes.emplace(D);
        std::vector<std::string> sentencias;
        Partes->Agrego(texto, sentencias);
        for (const std::string& s : sentencias) Conexion->Ejecuto(s, tabla);
    }

    void Termino(EstadoMotor estado, const ErrorJet* error = nullptr)
    {
        Vivo = false;
        Resultado.Estado = estado;
        if (error != nullptr) {
            Resultado.NumeroError = error->Numero;
            Resultado.DescripcionError = error->Descripcion;
        }
        if (estado != EstadoMotor::Escrito) {
            Datos.Descarto();
            IndicesPropio.Descarto();
        }
    }
};

void EscriboCabecera(const Dialecto& d, std::string_view titulo, ArchivoScrip& archivo, InterfazUsuario& interfaz)
{
    std::string texto;
    d.Comentario(texto, std::string(titulo) + std::string(d.Titulo()) + " Fecha Creacion: " + FechaHora(interfaz.Ahora()));
    d.Comentario(texto, "");
    archivo.Escribir(texto);
}

std::string RutaAbsoluta(const std::string& ruta)
{
    std::error_code ec;
    const fs::path absoluta = fs::absolute(ruta, ec);
    return ec ? ruta : absoluta.lexically_normal().string();
}

std::uintmax_t Tamano(const std::string& ruta, const ArchivoScrip& archivo)
{
    struct stat st {};
    if (stat(ruta.c_str(), &st) != 0) return 0;
    return S_ISREG(st.st_mode) ? static_cast<std::uintmax_t>(st.st_size) : archivo.Escritos();
}

class Corrida {
public:
    // With `conexion`, the run's one engine goes to that live target instead of its files.
    Corrida(const ParametrosCorrida& p, const Configuracion& config, InterfazUsuario& ui, SalidaViva* conexion = nullptr)
        : p_(p), config_(config), ui_(ui), conexion_(conexion)
    {
    }

    std::vector<ResultadoMotor> Corro(OrigenDatos& origen, const std::vector<int>& cuales)
    {
        ui_.MostrarProgreso("");
        ui_.InicioMotor();
        for (int cual : cuales)
            if (p_.CHKScript.at(cual)) motores_.push_back(std::make_unique<MotorEnCurso>(cual, p_.Opciones, config_, p_.List1));
        if (conexion_ != nullptr) {
            for (auto& m : motores_) {
                m->Conexion = conexion_;
                m->Separado = true;
            }
        } else {
            AbroArchivos();
        }
        if (HayVivos()) Escribo(origen);
        ui_.FinMotor();
        ui_.MostrarProgreso("");
        return Resultados();
    }

private:
    // A table of a complex column, with its key and without it.
    struct HijaPreparada {
        std::unique_ptr<TablaPreparada> Con, Sin;
    };
    bool ConIndices(int cual) const { return ConArchivoIndices(cual, p_.Opciones); }

    // Every file of the run is opened first, so that a folder that is
    // missing or not writable ends its engine before anyone is asked
    // anything; then every question about an existing file, before the
    // first table. A script whose file an earlier one of the run also
    // writes asks when it is placed, as it finds that one's script there.
    void AbroArchivos()
    {
        std::set<std::string> claves;
        for (auto& m : motores_) {
            const std::string& ruta = p_.TXTArchivo[m->Cual];
            m->DatosCompartidos = !claves.insert(ClaveArchivo(ruta)).second;
            if (const auto e = AbroArchivoScrip("D", ruta, m->Datos, ui_, m->DatosCompartidos)) {
                m->Termino(EstadoMotor::Fallido, &*e);
                continue;
            }
            if (!ConIndices(m->Cual)) continue;
            m->Separado = true;
            m->IndicesCompartidos = !claves.insert(ClaveArchivo(RutaIndice(ruta))).second;
            if (const auto e = AbroArchivoScrip("I", ruta, m->IndicesPropio, ui_, m->IndicesCompartidos))
                m->Termino(EstadoMotor::Fallido, &*e);
        }
        for (auto& m : motores_) {
            if (!m->Vivo) continue;
            if (!m->DatosCompartidos) PreguntoSiBorro(m->Datos, ui_);
            if (m->Separado && !m->IndicesCompartidos) PreguntoSiBorro(m->IndicesPropio, ui_);
        }
    }

    void Escribo(OrigenDatos& origen)
    {
        std::unique_ptr<BaseDatos> base;
        try {
            base = origen.Abrir(std::string(Recortar(p_.TXTBaseAccess)), std::string(Recortar(p_.TXTPassword)));
            // A script that says it loads the rows must not come out without them.
            if (p_.Opciones.Datos && !base->TieneFilas())
                throw ErrorJet(error::FormatoNoReconocido, "El esquema no tiene filas que copiar a los scripts.");
        } catch (const ErrorJet& e) {
            FallanTodos(e);
            return;
        }
        if (conexion_ == nullptr)
            ParaCadaVivo([&](MotorEnCurso& m) {
                EscriboCabecera(m.D, "Script para la creación de Bases de Datos ", m.Datos, ui_);
                if (m.Separado) EscriboCabecera(m.D, "Script para la creación de Indices ", m.IndicesPropio, ui_);
            });
        if (p_.Opciones.ClavesForaneas || p_.Opciones.Datos) {
            try {
                LeoRelaciones(*base);
            } catch (const ErrorJet& e) {
                FallanTodos(e);
                return;
            }
        }
        if (p_.Opciones.Vistas) {
            try {
                consultas_ = base->Consultas();
            } catch (const ErrorJet& e) {
                FallanTodos(e);
                return;
            }
        }
        try {
            LeoRelacionadas(*base);
        } catch (const ErrorJet& e) {
            FallanTodos(e);
            return;
        }
        if (!EscriboTablas(*base)) return;
        if (conexion_ != nullptr) conexion_->TablasEscritas();
        if (p_.Opciones.Datos && !EscriboFilas(*base)) return;
        ParaCadaVivo([](MotorEnCurso& m) { m.SueltoPospuesto(); });
        if (p_.Opciones.ClavesForaneas)
            ParaCadaVivo([&](MotorEnCurso& m) {
                m.TextoIndices.clear();
                EscriboClavesForaneas(m.C, m.Nombres, RelacionesDe(m), relacionadas_, m.TextoIndices);
                m.EscriboIndices(m.TextoIndices);
            });
        std::vector<std::vector<EntradaLista>> vistas(CantidadMotores);
        if (p_.Opciones.Vistas)
            ParaCadaVivo([&](MotorEnCurso& m) {
                m.TextoDatos.clear();
                const VistasEscritas escritas = EscriboVistas(m.D, consultas_, m.TablasVista, m.TextoDatos, p_.SinVista);
                m.EscriboDatos(m.TextoDatos);
                for (const std::string& v : escritas.Nombres) vistas[m.Cual].push_back({v, true});
                for (const VistaOmitida& o : escritas.Omitidas) m.Resultado.Avisos.push_back(TextoOmitida(o));
                if (!escritas.OrigenesDeAccess.empty())
                    m.Resultado.Avisos.push_back(TextoOrigenes(escritas.OrigenesDeAccess));
            });
        if (p_.Opciones.Permisos)
            ParaCadaVivo([&](MotorEnCurso& m) {
                m.TextoIndices.clear();
                // The views are granted with the tables they read.
                std::vector<EntradaLista> lista = SinOmitidas(m.D.R.ConservaAccess ? listaConHijas_ : p_.List1);
                lista.insert(lista.end(), vistas[m.Cual].begin(), vistas[m.Cual].end());
                EscriboPermisos(m.C, lista, m.TextoIndices);
                m.EscriboIndices(m.TextoIndices);
            });
        // What the reader itself left out (the relationships) goes at the end.
        for (Omision& o : base->Omisiones())
            if (std::find(omisiones_.begin(), omisiones_.end(), o) == omisiones_.end()) Omito(std::move(o));
        if (conexion_ != nullptr) {
            Verifico(*base);
            ParaCadaVivo([&](MotorEnCurso& m) {
                m.Resultado.Omisiones = omisiones_;
                m.Termino(EstadoMotor::Escrito);
            });
            return;
        }
        ParaCadaVivo([&](MotorEnCurso& m) {
            m.Resultado.Omisiones = omisiones_;
            // Both files are complete before either takes its place.
            m.Datos.Vaciar();
            if (m.Separado) m.IndicesPropio.Vaciar();
            ColocoArchivoScrip(m.Datos, ui_);
            if (m.Separado) ColocoArchivoScrip(m.IndicesPropio, ui_);
            m.Termino(EstadoMotor::Escrito);
        });
    }

    // The relationships, and which tables the foreign keys will need once
    // the tables are written: those of an enforced relationship between two
    // selected ones.
    void LeoRelaciones(BaseDatos& base)
    {
        relaciones_ = base.Relations();
        if (p_.Opciones.Datos) AristasDeFilas();
        if (!p_.Opciones.ClavesForaneas) return;
        for (const EntradaTabla& e : base.TableDefs())
            (EsTablaDeSistema(e.Attributes) ? relacionadas_.DeSistema : relacionadas_.Listadas)
                .insert(Mayusculas(NombreLista(e.Name)));
        for (const EntradaLista& e : p_.List1)
            if (e.Seleccionada) relacionadas_.Seleccionadas.insert(Mayusculas(e.Nombre));
        for (const Relation& r : relaciones_) {
            if ((r.Attributes & relacion::NoExigida) != 0) continue;
            const std::string hija = Mayusculas(NombreLista(r.ForeignTable)), padre = Mayusculas(NombreLista(r.Table));
            if (relacionadas_.Seleccionadas.count(hija) == 0 || relacionadas_.Seleccionadas.count(padre) == 0) continue;
            necesarias_.insert(hija);
            necesarias_.insert(padre);
            if (p_.Opciones.Drop) aristas_.emplace_back(hija, padre);
        }
    }

    // The rows of a parent go before its children's where Access enforces
    // the relationship: as OrdenTablas takes them, each parent as the "child"
    // of its children.
    void AristasDeFilas()
    {
        std::unordered_set<std::string> elegidas;
        for (const EntradaLista& e : p_.List1)
            if (e.Seleccionada) elegidas.insert(Mayusculas(e.Nombre));
        for (const Relation& r : relaciones_) {
            if ((r.Attributes & relacion::NoExigida) != 0) continue;
            std::string hija = Mayusculas(NombreLista(r.ForeignTable)), padre = Mayusculas(NombreLista(r.Table));
            if (elegidas.count(hija) == 0 || elegidas.count(padre) == 0) continue;
            aristasFilas_.emplace_back(std::move(padre), std::move(hija));
        }
    }

    void GuardoSiRelacionada(const EntradaLista& entrada, const TableDef& tabla)
    {
        std::string clave = Mayusculas(entrada.Nombre);
        if (necesarias_.count(clave) == 0 && (hijas_.empty() || !p_.Opciones.ClavesForaneas)) return;
        relacionadas_.Elegidas.try_emplace(std::move(clave), entrada.Nombre, tabla);
    }

    // The tables of a table's multi-value and attachment columns, for the
    // engines that write them: prepared once, granted with the others, and
    // tied to their parent by a foreign key.
    void PreparoHijas(const TableDef& tabla, std::string_view nombreLista)
    {
        preparadasHijas_.clear();
        hijas_ = TablasHijas(tabla, nombreLista);
        for (const TablaHija& h : hijas_) {
            HijaPreparada& p = preparadasHijas_.emplace_back();
            p.Con = std::make_unique<TablaPreparada>(h.Tabla, h.NombreLista);
            p.Sin = std::make_unique<TablaPreparada>(h.SinClave, h.NombreLista);
            p.Sin->ConClave = p.Con.get();
            listaConHijas_.push_back({h.NombreLista, true});
            if (!p_.Opciones.ClavesForaneas) continue;
            relacionesHijas_.push_back(h.Relacion);
            const std::string clave = Mayusculas(h.NombreLista);
            relacionadas_.Seleccionadas.insert(clave);
            relacionadas_.Elegidas.try_emplace(clave, h.NombreLista, h.Tabla);
        }
    }

    // Each selected table is read once and written by every engine still
    // running. False when the run ended before the last table.
    bool EscriboTablas(BaseDatos& base)
    {
        for (const EntradaLista* elegida : OrdenTablas(p_.List1, aristas_)) {
            const EntradaLista& entrada = *elegida;
            if (!HayVivos() || Detengo()) return false;
            std::optional<TableDef> tabla;
            // What every engine's writers need of the table, worked out once.
            std::optional<TablaPreparada> preparada;
            const TablaPreparada* lista = nullptr;
            for (auto& m : motores_) {
                if (!m->Vivo) continue;
                ui_.MostrarProgreso(TextoProgreso(entrada.Nombre, m->Cual, m->Resultado.VersionEscrita));
                try {
                    if (lista == nullptr) {
                        const auto leida = relacionadas_.Elegidas.find(Mayusculas(entrada.Nombre));
                        if (leida != relacionadas_.Elegidas.end() && leidasAntes_) {
                            lista = &leida->second.Preparada;
                        } else {
                            tabla = base.Tabla(entrada.Nombre);
                            lista = &preparada.emplace(*tabla, entrada.Nombre);
                        }
                        hijas_.clear();
                        preparadasHijas_.clear();
                        if (lista->HayComplejas) PreparoHijas(lista->Tdf, entrada.Nombre);
                        GuardoSiRelacionada(entrada, lista->Tdf);
                    }
                } catch (const ErrorJet& e) {
                    if (!EsDanio(e)) {
                        FallanTodos(e);
                        return false;
                    }
                    OmitoTabla(entrada.Nombre, e);
                    break;
                }
                try {
                    EscriboTablaMotor(*m, *lista, preparadasHijas_, p_.Opciones.Datos);
                } catch (const ErrorJet& e) {
                    Fallo(*m, e);
                }
            }
        }
        return true;
    }

    // The tables of its complex columns come before a table, so that a
    // second run of a script with DROP drops them before their parent.
    // A child whose key is longer than the engine builds goes without it.
    void EscriboTablaMotor(MotorEnCurso& m, const TablaPreparada& tabla, const std::vector<HijaPreparada>& hijas,
                           bool conFilas)
    {
        m.TextoDatos.clear();
        m.TextoIndices.clear();
        // A migration adds the constraints and descriptions once the rows are in.
        Destino destino{m.TextoDatos, m.Separado ? m.TextoIndices : m.TextoDatos,
                        m.Conexion != nullptr ? m.TextoIndices : m.TextoDatos};
        if (m.D.R.ConservaAccess)
            for (const HijaPreparada& hija : hijas) {
                const TablaPreparada& t = ClaveExcede(m.C, *hija.Con) ? *hija.Sin : *hija.Con;
                const NombresTabla& nombres = m.Nombres.Nombro(t);
                EscriboTabla(m.C, t, nombres, destino, ForaneasEnTabla(m, t));
            }
        const NombresTabla* nombres = &m.Nombres.Nombro(tabla);
        if (m.C.Opciones.Validaciones) nombres = &m.Nombres.NombroReglas(tabla);
        if (conFilas)
            for (std::size_t i = 0; i < nombres->Secuencias.size(); ++i)
                if (!nombres->Secuencias[i].empty())
                    m.Secuencias[Mayusculas(tabla.NombreLista)] = {nombres->Secuencias[i],
                                                                   nombres->SecuenciasEscritas[i]};
        EscriboTabla(m.C, tabla, *nombres, destino, ForaneasEnTabla(m, tabla));
        if (m.C.Opciones.Vistas) m.TablasVista.insert_or_assign(Mayusculas(tabla.NombreLista), ParaVistas(m.D, tabla, *nombres));
        const std::string lista(tabla.NombreLista);
        m.EscriboDatos(m.TextoDatos, lista);
        if (m.Separado) m.EscriboIndices(m.TextoIndices, lista);
    }

    // The table's foreign keys as clauses of its statement, where the
    // engine's go there.
    RestriccionesEnTabla ForaneasEnTabla(MotorEnCurso& m, const TablaPreparada& t)
    {
        if (!p_.Opciones.ClavesForaneas || !m.D.F.EnTabla) return {};
        return ClavesForaneasEnTabla(m.C, m.Nombres, RelacionesDe(m), relacionadas_, Mayusculas(t.NombreLista));
    }

    // The relationships an engine's script writes: with the tables of
    // complex columns where it writes those.
    const std::vector<Relation>& RelacionesDe(const MotorEnCurso& m)
    {
        if (!m.D.R.ConservaAccess || relacionesHijas_.empty()) return relaciones_;
        if (todasRelaciones_.size() != relaciones_.size() + relacionesHijas_.size()) {
            todasRelaciones_ = relaciones_;
            todasRelaciones_.insert(todasRelaciones_.end(), relacionesHijas_.begin(), relacionesHijas_.end());
        }
        return todasRelaciones_;
    }

    // Where an engine writes the foreign keys within the child's statement,
    // the tables of the relationships are read before the first table, so
    // that each parent's keys are known when its children are written; each
    // of them is read once all the same.
    void LeoRelacionadas(BaseDatos& base)
    {
        const bool enTabla = std::any_of(motores_.begin(), motores_.end(),
                                         [](const auto& m) { return m->Vivo && m->D.F.EnTabla; });
        if (!p_.Opciones.ClavesForaneas || !enTabla) return;
        for (const EntradaLista& e : p_.List1) {
            std::string clave = Mayusculas(e.Nombre);
            if (!e.Seleccionada || necesarias_.count(clave) == 0) continue;
            relacionadas_.Elegidas.try_emplace(std::move(clave), e.Nombre, base.Tabla(e.Nombre));
        }
        leidasAntes_ = true;
    }

    // Asked before each table and every so many rows: a stop ends every
    // engine still running.
    bool Detengo()
    {
        if (!ui_.Detener()) return false;
        for (auto& m : motores_)
            if (m->Vivo) m->Termino(EstadoMotor::Detenido);
        return true;
    }

    // The second pass, once every table stands: each selected table's rows,
    // read once for every engine still running, parents before children.
    bool EscriboFilas(BaseDatos& base)
    {
        ParaCadaVivo([&](MotorEnCurso& m) {
            m.Resultado.ConFilas = true;
            m.TextoDatos.clear();
            m.D.Comentario(m.TextoDatos, "Filas de las tablas");
            // A preamble that an epilogue closes opens the script's own
            // transaction around the rows; a live target holds its own.
            const bool propia = !m.D.Literales.Epilogo.empty() && m.Conexion != nullptr;
            if (!m.D.Literales.Preambulo.empty() && !propia) {
                Relleno(m.TextoDatos, m.D.Literales.Preambulo, {{'E', m.D.R.Terminador}}, true);
                m.TextoDatos += FinLinea;
            }
            m.EscriboDatos(m.TextoDatos);
        });
        std::size_t indice = 0;
        for (const EntradaLista* elegida : OrdenTablas(p_.List1, aristasFilas_)) {
            if (!HayVivos() || Detengo()) return false;
            const std::string clave = Mayusculas(elegida->Nombre);
            if (omitidas_.contains(clave) || p_.SinFilas.contains(clave)) {
                ++indice;
                continue;
            }
            const bool sigue = conexion_ != nullptr ? EscriboFilasVivas(base, *motores_.front(), *elegida)
                                                    : EscriboFilasTabla(base, *elegida, indice);
            ++indice;
            if (!sigue) return false;
        }
        ParaCadaVivo([&](MotorEnCurso& m) {
            if (m.D.Literales.Epilogo.empty() || m.Conexion != nullptr) return;
            m.TextoDatos.clear();
            Relleno(m.TextoDatos, m.D.Literales.Epilogo, {{'E', m.D.R.Terminador}}, true);
            m.TextoDatos += FinLinea;
            Linea(m.TextoDatos, "");
            m.EscriboDatos(m.TextoDatos);
        });
        return HayVivos();
    }

    // A table that damage keeps from being read is left out of every
    // script, with a comment line where it would have gone; the foreign
    // keys and the grants leave it out too.
    void OmitoTabla(const std::string& nombre, const ErrorJet& e)
    {
        const std::string clave = Mayusculas(nombre);
        omitidas_.insert(clave);
        relacionadas_.Omitidas.insert(clave);
        Omito(OmisionDe("la tabla " + nombre, e));
    }

    // Left out of the run, said in a comment line in every script still running.
    void Omito(Omision o)
    {
        ParaCadaVivo([&](MotorEnCurso& m) {
            m.TextoDatos.clear();
            m.D.Comentario(m.TextoDatos, TextoOmision(o));
            m.EscriboDatos(m.TextoDatos);
        });
        omisiones_.push_back(std::move(o));
    }

    // The rows of a table from `leidas` on, where damage stopped them; those
    // before went into the scripts.
    void OmitoFilas(const std::string& nombre, std::uint64_t leidas, const ErrorJet& e)
    {
        Omito(OmisionDe(leidas == 0 ? "las filas de la tabla " + nombre
                                    : "las filas de la tabla " + nombre + " tras sus " + Miles(leidas) + " primeras",
                        e));
    }

    // The grants' list of tables, without those left out.
    std::vector<EntradaLista> SinOmitidas(std::vector<EntradaLista> lista) const
    {
        for (EntradaLista& e : lista)
            if (omitidas_.contains(Mayusculas(e.Nombre))) e.Seleccionada = false;
        return lista;
    }

    // One table as a live target took its rows, to read them again.
    struct CargaViva {
        TablaViva Tabla;
        std::string Lista;  // the Access table its rows come from
        std::vector<ColumnaFila> Columnas;
        std::vector<std::size_t> ClaveDelPadre;
        std::optional<std::size_t> Compleja;  // the table of a complex column: the parent's field
    };

    static CargaViva PreparoCarga(const MotorEnCurso& m, const TablaPreparada& t, const NombresTabla& n,
                                  std::string lista)
    {
        CargaViva c{{std::string(t.NombreLista), {}, {}, {}}, std::move(lista), ColumnasDeFilas(m.C, t, n), {}, {}};
        m.D.AgregoObjeto(c.Tabla.Nombre, n.Tabla, n.TablaEscrita);
        for (const ColumnaFila& col : c.Columnas) {
            if (t.EnClave[col.Campo]) c.Tabla.Clave.push_back(c.Tabla.Columnas.size());
            c.Tabla.Columnas.push_back(
                {col.Nombre, ClaseDeTipo(t.Tdf.Fields[col.Campo].Type), col.Tipo.Nombre, col.Tipo.Escala});
        }
        return c;
    }

    static std::unique_ptr<FilasVivas> FilasDe(BaseDatos& base, const MotorEnCurso& m, const CargaViva& c)
    {
        if (!c.Compleja) return std::make_unique<FilasVivas>(m.D.Literales, c.Columnas, base.Filas(c.Lista));
        return std::make_unique<FilasVivas>(m.D.Literales, c.Columnas, base.Filas(c.Lista), c.ClaveDelPadre, *c.Compleja);
    }

    // One table's rows, and its complex columns' tables' after them, to a
    // live target; the rows stream from the database to the target. False
    // when the run ended.
    bool EscriboFilasVivas(BaseDatos& base, MotorEnCurso& m, const EntradaLista& entrada)
    {
        try {
            const TableDef tabla = base.Tabla(entrada.Nombre);
            const TablaPreparada preparada(tabla, entrada.Nombre);
            std::vector<CargaViva> cargas{PreparoCarga(m, preparada, m.Nombres.Columnas(preparada), entrada.Nombre)};
            const std::vector<TablaHija> hijas =
                preparada.HayComplejas && m.D.R.ConservaAccess ? TablasHijas(tabla, entrada.Nombre) : std::vector<TablaHija>();
            const std::vector<std::size_t> clave = hijas.empty() ? std::vector<std::size_t>() : ClavePadre(tabla);
            for (const TablaHija& h : hijas) {
                const TablaPreparada p(h.Tabla, h.NombreLista);
                cargas.push_back(PreparoCarga(m, p, m.Nombres.Columnas(p), entrada.Nombre));
                cargas.back().ClaveDelPadre = clave;
                cargas.back().Compleja = h.Columna;
            }
            for (CargaViva& c : cargas) {
                const std::unique_ptr<FilasVivas> filas = FilasDe(base, m, c);
                std::optional<std::size_t> autonumerico;
                if (!c.Compleja) autonumerico = AutonumericoDeFilas(preparada, c.Columnas);
                if (autonumerico) filas->Vigilo(*autonumerico);
                m.Resultado.Filas += conexion_->Cargo(c.Tabla, *filas);
                m.Resultado.ValoresNulos += filas->Nulos();
                if (autonumerico && filas->Maximo()) {
                    const auto secuencia = m.Secuencias.find(Mayusculas(entrada.Nombre));
                    m.TextoDatos.clear();
                    ContinuoAutonumerico(m.C, c.Tabla.Nombre, m.Nombres.Columnas(preparada), *autonumerico,
                                         secuencia == m.Secuencias.end() ? SecuenciaEscrita{} : secuencia->second,
                                         *filas->Maximo(), m.TextoDatos);
                    m.EscriboDatos(m.TextoDatos, entrada.Nombre);
                }
                if (conexion_->Verifica()) cargadas_.push_back(std::move(c));
            }
        } catch (const ErrorJet& e) {
            FallanTodos(e);
            return false;
        }
        return true;
    }

    // Every loaded table's rows again, for the live target to compare with what it holds.
    void Verifico(BaseDatos& base)
    {
        if (!conexion_->Verifica()) return;
        for (const CargaViva& c : cargadas_) {
            if (!HayVivos() || Detengo()) return;
            try {
                conexion_->Verifico(c.Tabla, [&] { return std::unique_ptr<FilasTabla>(FilasDe(base, *motores_.front(), c)); });
            } catch (const ErrorJet& e) {
                FallanTodos(e);
                return;
            }
        }
    }

    // The fields of a table's primary key, in key order, which the tables of
    // its complex columns repeat.
    static std::vector<std::size_t> ClavePadre(const TableDef& tabla)
    {
        std::vector<std::size_t> campos;
        for (const Index& idx : tabla.Indexes) {
            if (!idx.Primary) continue;
            for (const ColumnaClave& col : ColumnasDe(idx.Fields)) {
                const std::size_t k = PosicionCampo(tabla, col.Nombre);
                if (k < tabla.Fields.size()) campos.push_back(k);
            }
            break;
        }
        return campos;
    }

    // One table's rows to every engine still running. Rows stream from the
    // database to the files; the text waits in memory only up to a bound.
    bool EscriboFilasTabla(BaseDatos& base, const EntradaLista& entrada, std::size_t indice)
    {
        // Often enough that a table of a few hundred rows is seen to move;
        // the batches stay large enough that the engines' threads are worth
        // waking.
        constexpr auto PeriodoAviso = std::chrono::milliseconds(100);
        constexpr std::size_t FilasPorLote = 1000;
        // Small enough that the text is still in the cache when it is copied out.
        constexpr std::size_t TextoMaximo = 64u << 10;
        std::optional<TableDef> tabla;
        std::unique_ptr<FilasTabla> filas;
        try {
            tabla = base.Tabla(entrada.Nombre);
        } catch (const ErrorJet& e) {
            if (!EsDanio(e)) {
                FallanTodos(e);
                return false;
            }
            OmitoFilas(entrada.Nombre, 0, e);
            return true;
        }
        const TablaPreparada preparada(*tabla, entrada.Nombre);
        std::vector<TablaHija> hijas;
        std::vector<std::unique_ptr<TablaPreparada>> preparadas;
        if (preparada.HayComplejas) hijas = TablasHijas(*tabla, entrada.Nombre);
        for (const TablaHija& h : hijas) preparadas.push_back(std::make_unique<TablaPreparada>(h.Tabla, h.NombreLista));
        const std::vector<std::size_t> clave = hijas.empty() ? std::vector<std::size_t>() : ClavePadre(*tabla);

        // Damage met in the rows: the table's rows stop there.
        std::optional<ErrorJet> danio;
        std::vector<std::unique_ptr<CargaTabla>> cargas(motores_.size());
        for (std::size_t k = 0; k < motores_.size(); ++k) {
            MotorEnCurso& m = *motores_[k];
            if (!m.Vivo) continue;
            std::vector<TablaDeFilas> deHijas;
            if (m.D.R.ConservaAccess)
                for (std::size_t j = 0; j < hijas.size(); ++j)
                    deHijas.push_back({*preparadas[j], m.Nombres.Columnas(*preparadas[j]), clave, hijas[j].Columna});
            const auto secuencia = m.Secuencias.find(Mayusculas(entrada.Nombre));
            m.TextoDatos.clear();
            cargas[k] = std::make_unique<CargaTabla>(
                m.C, TablaDeFilas{preparada, m.Nombres.Columnas(preparada)}, std::move(deHijas),
                secuencia == m.Secuencias.end() ? SecuenciaEscrita{} : secuencia->second, m.TextoDatos);
        }
        std::uint64_t leidas = 0;
        const auto aviso = [&] { ui_.MostrarProgreso(TextoProgresoFilas(entrada.Nombre, leidas, CaptionsVivos())); };
        aviso();
        try {
            filas = base.Filas(entrada.Nombre);
        } catch (const ErrorJet& e) {
            if (!EsDanio(e)) {
                FallanTodos(e);
                return false;
            }
            danio = e;
        }
        const std::uint64_t previstas = filas ? filas->Previstas() : 0;
        ui_.AvanceFilas(indice, 0, previstas);
        auto proximoAviso = std::chrono::steady_clock::now() + PeriodoAviso;
        std::vector<std::exception_ptr> fallos(motores_.size());
        const auto escribo = [&](std::size_t k) {
            MotorEnCurso& m = *motores_[k];
            if (!m.Vivo) return;
            try {
                for (std::size_t j = 0; j < enLote_; ++j) {
                    cargas[k]->Fila(lote_[j]);
                    if (m.TextoDatos.size() >= TextoMaximo) {
                        m.Datos.Escribir(m.TextoDatos);
                        m.TextoDatos.clear();
                    }
                }
            } catch (...) {
                fallos[k] = std::current_exception();
            }
        };
        for (bool quedan = !danio; quedan;) {
            try {
                quedan = LeoLote(*filas, leidas, FilasPorLote, proximoAviso);
            } catch (const ErrorJet& e) {
                if (!EsDanio(e)) {
                    FallanTodos(e);
                    return false;
                }
                // The rows read before the damage are written, the table's load ended.
                quedan = false;
                danio = e;
            }
            EquipoDeFilas().Reparto(motores_.size(), escribo);
            for (std::size_t k = 0; k < motores_.size(); ++k) {
                if (!fallos[k]) continue;
                const std::exception_ptr fallo = std::exchange(fallos[k], nullptr);
                try {
                    std::rethrow_exception(fallo);
                } catch (const ErrorJet& e) {
                    Fallo(*motores_[k], e);
                }
            }
            if (!quedan) break;
            if (const auto ahora = std::chrono::steady_clock::now(); ahora >= proximoAviso) {
                proximoAviso = ahora + PeriodoAviso;
                aviso();
                ui_.AvanceFilas(indice, leidas, previstas);
            }
            if (!HayVivos() || Detengo()) return false;
        }
        aviso();
        ui_.AvanceFilas(indice, leidas, std::max(previstas, leidas));
        for (std::size_t k = 0; k < motores_.size(); ++k) {
            MotorEnCurso& m = *motores_[k];
            if (!m.Vivo) continue;
            try {
                cargas[k]->Termino();
                m.Datos.Escribir(m.TextoDatos);
                m.TextoDatos.clear();
                m.Resultado.Filas += cargas[k]->Filas();
                m.Resultado.ValoresNulos += cargas[k]->Nulos();
            } catch (const ErrorJet& e) {
                Fallo(m, e);
            }
        }
        if (danio) OmitoFilas(entrada.Nombre, leidas, *danio);
        return true;
    }

    // The next rows into lote_, up to `maximo` of them, a bound on their
    // texts and data, or the moment `hasta`; false when the table has no more.
    bool LeoLote(FilasTabla& filas, std::uint64_t& leidas, std::size_t maximo,
                 std::chrono::steady_clock::time_point hasta)
    {
        constexpr std::size_t BytesMaximos = 4u << 20;
        // The clock is read once in so many rows: on most rows it would cost more than the row.
        constexpr std::size_t FilasPorMirada = 64;
        std::size_t bytes = 0;
        enLote_ = 0;
        do {
            if (enLote_ == lote_.size()) lote_.emplace_back();
            std::vector<Valor>& fila = lote_[enLote_];
            if (!filas.Siguiente(fila)) return false;
            ++enLote_;
            ++leidas;
            for (const Valor& v : fila) bytes += v.Texto.size() + v.Bytes.size() + v.Filas.size() * sizeof(Valor);
            if (enLote_ % FilasPorMirada == 0 && std::chrono::steady_clock::now() >= hasta) break;
        } while (enLote_ < maximo && bytes < BytesMaximos);
        return true;
    }

    // The engines still running, by the release each one writes.
    std::vector<std::string_view> CaptionsVivos() const
    {
        std::vector<std::string_view> captions;
        for (const auto& m : motores_)
            if (m->Vivo) captions.push_back(CaptionDe(m->Cual, m->Resultado.VersionEscrita));
        return captions;
    }

    // Each engine writes a batch of rows on its own, so the engines are
    // shared among the processor's cores; their scripts do not depend on
    // the share.
    Equipo& EquipoDeFilas()
    {
        if (!equipo_) {
            const auto vivos = static_cast<unsigned>(
                std::count_if(motores_.begin(), motores_.end(), [](const auto& m) { return m->Vivo; }));
            equipo_.emplace(std::min(Equipo::AyudantesUtiles(), vivos > 0 ? vivos - 1 : 0));
        }
        return *equipo_;
    }

    // Runs `paso` for every engine still running; a failure ends that engine alone.
    template <typename Paso>
    void ParaCadaVivo(Paso paso)
    {
        for (auto& m : motores_) {
            if (!m->Vivo) continue;
            try {
                paso(*m);
            } catch (const ErrorJet& e) {
                Fallo(*m, e);
            }
        }
    }

    bool HayVivos() const
    {
        return std::any_of(motores_.begin(), motores_.end(), [](const auto& m) { return m->Vivo; });
    }

    void Fallo(MotorEnCurso& m, const ErrorJet& e)
    {
        m.Termino(EstadoMotor::Fallido, &e);
        Informo(e);
    }

    // The database or a table failed: one message ends every engine still running.
    void FallanTodos(const ErrorJet& e)
    {
        for (auto& m : motores_)
            if (m->Vivo) m->Termino(EstadoMotor::Fallido, &e);
        Informo(e);
    }

    void Informo(const ErrorJet& e)
    {
        ui_.FinMotor();
        ui_.MostrarError(e.Numero, e.Descripcion);
        if (HayVivos()) ui_.InicioMotor();
    }

    std::vector<ResultadoMotor> Resultados() const
    {
        std::vector<ResultadoMotor> resultados;
        for (const auto& m : motores_) {
            ResultadoMotor r = m->Resultado;
            if (conexion_ != nullptr) {
                resultados.push_back(std::move(r));
                continue;
            }
            const std::string& ruta = p_.TXTArchivo[m->Cual];
            r.Datos = RutaAbsoluta(ruta);
            r.TamanoDatos = Tamano(ruta, m->Datos);
            if (ConIndices(m->Cual)) {
                r.Indices = RutaAbsoluta(RutaIndice(ruta));
                r.TamanoIndices = Tamano(RutaIndice(ruta), m->IndicesPropio);
            }
            resultados.push_back(std::move(r));
        }
        return resultados;
    }

    const ParametrosCorrida& p_;
    const Configuracion& config_;
    InterfazUsuario& ui_;
    SalidaViva* conexion_;
    // With a live target that verifies: every table it took rows for.
    std::vector<CargaViva> cargadas_;
    std::vector<Consulta> consultas_;
    // What damage kept out of the run, and the selected tables among it (upper-cased list names).
    std::vector<Omision> omisiones_;
    std::unordered_set<std::string> omitidas_;
    std::vector<std::unique_ptr<MotorEnCurso>> motores_;
    std::vector<Relation> relaciones_;
    // The tables of the current table's complex columns.
    std::vector<TablaHija> hijas_;
    std::vector<HijaPreparada> preparadasHijas_;
    // The relationships of every such table to its parent, and the run's
    // list with those tables after it.
    std::vector<Relation> relacionesHijas_;
    std::vector<EntradaLista> listaConHijas_ = p_.List1;
    TablasRelacionadas relacionadas_;
    std::unordered_set<std::string> necesarias_;  // upper-cased list names
    // The tables of the relationships were read before the first (LeoRelacionadas).
    bool leidasAntes_ = false;
    // relaciones_ and relacionesHijas_ together.
    std::vector<Relation> todasRelaciones_;
    // With DROP: child and parent of each foreign key the run may write.
    std::vector<std::pair<std::string, std::string>> aristas_;
    // With the rows: parent and child of each enforced relationship between
    // two selected tables.
    std::vector<std::pair<std::string, std::string>> aristasFilas_;
    // The rows read and not yet written, their storage kept between batches.
    std::vector<std::vector<Valor>> lote_;
    std::size_t enLote_ = 0;
    std::optional<Equipo> equipo_;
};

std::vector<int> TodosLosMotores()
{
    std::vector<int> cuales(CantidadMotores);
    for (int k = 0; k < CantidadMotores; ++k) cuales[k] = k;
    return cuales;
}

}  // namespace

bool ConArchivoIndices(int cual, const OpcionesScript& opciones)
{
    return opciones.Indices && !Rasgos(cual, VersionDe(opciones)).IndicesEnLinea;
}

std::vector<ResultadoMotor> GenerarMotores(const ParametrosCorrida& parametros, const Configuracion& configuracion,
                                           OrigenDatos& origen, InterfazUsuario& interfaz)
{
    return Corrida(parametros, configuracion, interfaz).Corro(origen, TodosLosMotores());
}

ResultadoMotor MigroMotor(int cual, const ParametrosCorrida& parametros, const Configuracion& configuracion,
                          OrigenDatos& origen, InterfazUsuario& interfaz, SalidaViva& conexion)
{
    ParametrosCorrida p = parametros;
    p.CHKScript.fill(false);
    p.CHKScript.at(cual) = true;
    return Corrida(p, configuracion, interfaz, &conexion).Corro(origen, {cual}).front();
}

Valor::Clase ClaseDeTipo(int tipo)
{
    using C = Valor::Clase;
    switch (tipo) {
    case tipo::Boolean: return C::Booleano;
    case tipo::Byte:
    case tipo::Integer:
    case tipo::Long:
    case tipo::BigInt: return C::Entero;
    case tipo::Currency: return C::Moneda;
    case tipo::Single: return C::Simple;
    case tipo::Double: return C::Doble;
    case tipo::DateTime: return C::Fecha;
    case tipo::DateTimeExt: return C::FechaExtendida;
    case tipo::Decimal: return C::Decimal;
    case tipo::Text:
    case tipo::Memo: return C::Texto;
    case tipo::Binary:
    case tipo::LongBinary: return C::Binario;
    case tipo::Guid: return C::Guid;
    default: return EsComplejo(tipo) ? C::Compleja : C::Nulo;
    }
}

bool GenerarScrip(int Cual, const ParametrosCorrida& parametros, const Configuracion& configuracion,
                  OrigenDatos& origen, InterfazUsuario& interfaz)
{
    return TodosEscritos(Corrida(parametros, configuracion, interfaz).Corro(origen, {Cual}));
}

std::vector<VistaPosible> VistasPosibles(int cual, const ParametrosCorrida& parametros,
                                         const Configuracion& configuracion, BaseDatos& base)
{
    const Dialecto d(cual, VersionDe(parametros.Opciones), configuracion);
    RegistroNombres nombres(d);
    for (const EntradaLista& e : parametros.List1)
        if (e.Seleccionada) nombres.ConozcoTabla(e.Nombre);
    std::unordered_map<std::string, TablaDeVista> tablas;
    for (const EntradaLista& e : parametros.List1) {
        if (!e.Seleccionada) continue;
        try {
            const TableDef tdf = base.Tabla(e.Nombre);
            const TablaPreparada t(tdf, e.Nombre);
            tablas.insert_or_assign(Mayusculas(e.Nombre), ParaVistas(d, t, nombres.Nombro(t)));
        } catch (const ErrorJet&) {
        }
    }
    const std::vector<Consulta> consultas = base.Consultas();
    std::string texto;
    const VistasEscritas escritas = EscriboVistas(d, consultas, tablas, texto);
    std::unordered_map<std::string, std::string> motivos;
    for (const VistaOmitida& o : escritas.Omitidas) motivos.emplace(o.Consulta, o.Motivo);
    std::vector<VistaPosible> posibles;
    for (const Consulta& c : consultas) {
        const auto motivo = motivos.find(c.Name);
        if (motivo != motivos.end()) posibles.push_back({c.Name, motivo->second});
        else if (std::ranges::find(escritas.OrigenesDeAccess, c.Name) != escritas.OrigenesDeAccess.end())
            posibles.push_back({c.Name, std::string(MotivoOrigenDeAccess)});
        else posibles.push_back({c.Name, ""});
    }
    return posibles;
}

bool TodosEscritos(const std::vector<ResultadoMotor>& resultados)
{
    return std::all_of(resultados.begin(), resultados.end(),
                       [](const ResultadoMotor& r) { return r.Estado == EstadoMotor::Escrito; });
}

bool GenerarTodos(const ParametrosCorrida& parametros, const Configuracion& configuracion, OrigenDatos& origen,
                  InterfazUsuario& interfaz)
{
    return TodosEscritos(GenerarMotores(parametros, configuracion, origen, interfaz));
}

}  // namespace tarvilo
