#include "destinos/conexion.h"

#include "destinos/motores_destino.h"
#include "destinos/rasgos_destino.h"

namespace tarvilo::destinos {

namespace {

std::string_view QueEs(ClaseObjeto c)
{
    switch (c) {
    case ClaseObjeto::Tabla: return "la tabla";
    case ClaseObjeto::Vista: return "la vista";
    case ClaseObjeto::Secuencia: return "la secuencia";
    case ClaseObjeto::Foranea: return "la clave foránea";
    }
    return "";
}

}  // namespace

std::vector<std::string> Conexion::Deshago()
{
    std::vector<std::string> hecho;
    if (DdlTransaccional()) {
        try {
            Revierto();
            hecho.push_back("Deshecha la transacción: " + destino_.Texto + " queda como estaba");
        } catch (const ErrorDestino& e) {
            hecho.push_back(std::string("No se pudo deshacer la transacción: ") + e.what());
        }
        creados_.clear();
        return hecho;
    }
    try {
        Revierto();
    } catch (const ErrorDestino&) {
        // The drops below say what state the target is left in.
    }
    for (auto o = creados_.rbegin(); o != creados_.rend(); ++o) {
        const std::string que = std::string(QueEs(o->Clase)) + " " + o->Nombre;
        try {
            Borro(*o);
            hecho.push_back("Borrada " + que);
        } catch (const ErrorDestino& e) {
            hecho.push_back("No se pudo borrar " + que + ": " + e.Detalle());
        }
    }
    creados_.clear();
    return hecho;
}

std::unique_ptr<Conexion> Conecto(const Destino& destino, const Acceso& acceso)
{
    switch (destino.Motor) {
    case MotorDestino::PostgreSQL: return ConectoPostgres(destino, acceso);
    case MotorDestino::MariaDB: return ConectoMariaDB(destino, acceso);
    case MotorDestino::Firebird: return ConectoFirebird(destino, acceso);
    case MotorDestino::SQLite: return ConectoSqlite(destino, acceso);
    }
    throw ErrorDestino(Falla::Uso, destino.Texto, {}, "motor desconocido");
}

}  // namespace tarvilo::destinos
