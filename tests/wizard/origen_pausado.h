// A database whose run waits at a chosen point until the test lets it go
// on: the run is caught midway on its thread, where the window's thread can
// act on it without a race.
#pragma once

#include "model/base_datos.h"

#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tarvilo::prueba {

class OrigenPausado : public OrigenDatos {
public:
    // A run left waiting longer than `limite` goes on and fails the test.
    OrigenPausado(OrigenDatos& origen, int limite) : origen_(origen), limite_(limite) {}

    // The next opening of the database (`donde` empty) or the next read of
    // the table `donde` waits there until Sigo.
    void PausoEn(std::string donde)
    {
        const std::lock_guard bloqueo(mutex_);
        pausa_ = std::move(donde);
        armada_ = true;
        llego_ = false;
    }
    // The run waits at the pause.
    bool Llego()
    {
        const std::lock_guard bloqueo(mutex_);
        return llego_;
    }
    // Blocks the calling thread until the run waits at the pause; false
    // when it has not come after `ms`.
    bool EsperoLlegada(int ms)
    {
        std::unique_lock bloqueo(mutex_);
        return cambio_.wait_for(bloqueo, std::chrono::milliseconds(ms), [this] { return llego_; });
    }
    void Sigo()
    {
        const std::lock_guard bloqueo(mutex_);
        armada_ = false;
        cambio_.notify_all();
    }
    // The thread of the last opening: the run's, once it has opened the database.
    QThread* Hilo()
    {
        const std::lock_guard bloqueo(mutex_);
        return hilo_;
    }
    // The tables read so far, in order.
    std::vector<std::string> Leidas()
    {
        const std::lock_guard bloqueo(mutex_);
        return leidas_;
    }

    std::unique_ptr<BaseDatos> Abrir(const std::string& ruta, const std::string& password) override
    {
        {
            const std::lock_guard bloqueo(mutex_);
            hilo_ = QThread::currentThread();
        }
        Paso({});
        return std::make_unique<Base>(*this, origen_.Abrir(ruta, password));
    }

private:
    class Base : public BaseDatos {
    public:
        Base(OrigenPausado& origen, std::unique_ptr<BaseDatos> base) : origen_(origen), base_(std::move(base)) {}
        const std::vector<EntradaTabla>& TableDefs() override { return base_->TableDefs(); }
        TableDef Tabla(const std::string& nombre) override
        {
            origen_.Paso(nombre);
            return base_->Tabla(nombre);
        }
        const std::vector<Relation>& Relations() override { return base_->Relations(); }
        std::unique_ptr<FilasTabla> Filas(const std::string& nombre) override { return base_->Filas(nombre); }

    private:
        OrigenPausado& origen_;
        std::unique_ptr<BaseDatos> base_;
    };

    void Paso(const std::string& donde)
    {
        std::unique_lock bloqueo(mutex_);
        if (!donde.empty()) leidas_.push_back(donde);
        if (!armada_ || donde != pausa_) return;
        llego_ = true;
        cambio_.notify_all();
        if (!cambio_.wait_for(bloqueo, limite_, [this] { return !armada_; }))
            ADD_FAILURE() << "la corrida sigue en la pausa de " << donde;
    }

    OrigenDatos& origen_;
    const std::chrono::milliseconds limite_;
    std::mutex mutex_;
    std::condition_variable cambio_;
    std::string pausa_;
    bool armada_ = false;
    bool llego_ = false;
    std::vector<std::string> leidas_;
    QThread* hilo_ = nullptr;
};

}  // namespace tarvilo::prueba
