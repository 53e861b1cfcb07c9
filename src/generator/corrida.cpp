#include "generator/corrida.h"

#include "generator/escritores.h"
#include "generator/salida.h"
#include "model/texto.h"

#include <cstdlib>
#include <cstdio>

namespace tarvilo {

std::time_t InterfazUsuario::Ahora() { return RelojSistema(); }

std::time_t RelojSistema()
{
    if (const char* epoca = std::getenv("SOURCE_DATE_EPOCH"); epoca != nullptr && *epoca != '\0') {
        char* fin = nullptr;
        const long long segundos = std::strtoll(epoca, &fin, 10);
        if (*fin == '\0' && segundos >= 0) return static_cast<std::time_t>(segundos);
    }
    return std::time(nullptr);
}

std::string FechaHora(std::time_t instante)
{
    std::tm t{};
    localtime_r(&instante, &t);
    char texto[64];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return texto;
}

std::string TextoError(long numero, const std::string& descripcion)
{
    return "Error Nro.: " + std::to_string(numero) + "\r\n\r\n" + descripcion;
}

std::string TextoProgreso(const std::string& tabla, int cual)
{
    return "Generando Tabla " + tabla + " para " + std::string(Motores[cual].Caption);
}

namespace {

// The files of one engine's call; the index file may be the data file.
class ArchivosMotor {
public:
    ArchivoScrip Datos;
    ArchivoScrip IndicesPropio;
    bool Separado = false;

    ArchivosMotor() = default;
    ArchivosMotor(const ArchivosMotor&) = delete;
    ArchivosMotor& operator=(const ArchivosMotor&) = delete;
    ~ArchivosMotor()
    {
        Datos.Cerrar();
        IndicesPropio.Cerrar();
    }

    ArchivoScrip& Indices() { return Separado ? IndicesPropio : Datos; }

    void Escribo(const std::string& datos, const std::string& indices)
    {
        Datos.Escribir(datos);
        if (Separado) IndicesPropio.Escribir(indices);
    }
};

void EscriboCabecera(int cual, std::string_view titulo, ArchivoScrip& archivo, InterfazUsuario& interfaz)
{
    std::string texto;
    Comentario(texto, cual,
               std::string(titulo) + std::string(Motores[cual].Caption) + " Fecha Creacion: " +
                   FechaHora(interfaz.Ahora()));
    Comentario(texto, cual, "");
    archivo.Escribir(texto);
}

// Steps 5 to 8 of a ticked engine: everything that may fail with a report.
bool EscriboScrip(int cual, const ParametrosCorrida& p, const Configuracion& config, OrigenDatos& origen,
                  InterfazUsuario& interfaz, ArchivosMotor& archivos)
{
    const auto base = origen.Abrir(std::string(Recortar(p.TXTBaseAccess)), std::string(Recortar(p.TXTPassword)));
    EscriboCabecera(cual, "Script para la creación de Bases de Datos ", archivos.Datos, interfaz);
    if (archivos.Separado) EscriboCabecera(cual, "Script para la creación de Indices ", archivos.IndicesPropio, interfaz);

    const Contexto c(cual, p.Opciones, config, p.List1);
    std::string datos;
    std::string indicesPropios;
    Destino destino{datos, archivos.Separado ? indicesPropios : datos};
    for (const EntradaLista& entrada : p.List1) {
        if (!entrada.Seleccionada) continue;
        if (interfaz.Detener()) return false;
        interfaz.MostrarProgreso(TextoProgreso(entrada.Nombre, cual));
        const TableDef tabla = base->Tabla(entrada.Nombre);
        EscriboTabla(c, tabla, entrada.Nombre, destino);
        archivos.Escribo(datos, indicesPropios);
        datos.clear();
        indicesPropios.clear();
    }
    if (p.Opciones.Permisos) {
        EscriboPermisos(c, p.List1, destino.Indices);
        archivos.Escribo(datos, indicesPropios);
    }
    // A buffered write can still fail here; it must not pass for success.
    archivos.Datos.Vaciar();
    archivos.Indices().Vaciar();
    return true;
}

}  // namespace

bool GenerarScrip(int Cual, const ParametrosCorrida& parametros, const Configuracion& configuracion,
                  OrigenDatos& origen, InterfazUsuario& interfaz)
{
    bool Ok = true;
    interfaz.MostrarProgreso("");
    interfaz.InicioMotor();
    if (parametros.CHKScript.at(Cual)) {
        ArchivosMotor archivos;
        const std::string& ruta = parametros.TXTArchivo.at(Cual);
        Ok = AbroArchivoScrip(Cual, "D", ruta, archivos.Datos, interfaz);
        if (Ok && parametros.Opciones.Indices && !Rasgos(Cual).IndicesEnLinea) {
            archivos.Separado = true;
            Ok = AbroArchivoScrip(Cual, "I", ruta, archivos.IndicesPropio, interfaz);
        }
        if (Ok) {
            try {
                Ok = EscriboScrip(Cual, parametros, configuracion, origen, interfaz, archivos);
            } catch (const ErrorJet& e) {
                interfaz.FinMotor();
                interfaz.MostrarError(e.Numero, e.Descripcion);
                Ok = false;
            }
        }
    }
    interfaz.FinMotor();
    interfaz.MostrarProgreso("");
    return Ok;
}

bool GenerarTodos(const ParametrosCorrida& parametros, const Configuracion& configuracion, OrigenDatos& origen,
                  InterfazUsuario& interfaz)
{
    bool todos = true;
    for (int cual = 0; cual < CantidadMotores; ++cual)
        todos = GenerarScrip(cual, parametros, configuracion, origen, interfaz) && todos;
    return todos;
}

}  // namespace tarvilo
