// A wizard window over an in-memory database, with scripted dialogs.
#pragma once

#include "copias.h"
#include "dialogos_guion.h"
#include "model/base_memoria.h"
#include "wizard/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }
inline void PrintTo(const QStringList& textos, std::ostream* os)
{
    *os << '{';
    for (const QString& t : textos) *os << '"' << t.toStdString() << "\" ";
    *os << '}';
}

namespace tarvilo::prueba {

namespace fs = std::filesystem;

// What a wait for the run's thread allows before it counts as a hang: far
// more than any run here takes, even on a loaded machine.
inline constexpr int EsperaLarga = 120'000;  // ms

inline QString Caption(int paso) { return QStringLiteral("Tarvilo Paso %1 de 6 - Versión 6.0.18").arg(paso); }

inline QString Q(const fs::path& ruta) { return QString::fromStdString(ruta.string()); }

// A caption as the user reads it: without the "&" that marks its Alt key.
inline QString Visible(const QString& texto)
{
    QString visible;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'&' && i + 1 < texto.size()) ++i;
        visible += texto[i];
    }
    return visible;
}

inline std::string Leo(const fs::path& ruta) { return LeoTexto(ruta); }

inline TableDef TablaSimple(const std::string& nombre, std::int32_t atributos = 0)
{
    return {nombre,
            atributos,
            {{"Id", tipo::Long, 4, AtributoAutoIncremento, false, ""}, {"Nombre", tipo::Text, 50, 0, true, ""}},
            {{"PrimaryKey", true, true, "+Id"}}};
}

class Asistente : public ::testing::Test {
protected:
    void SetUp() override
    {
        origen.tablas = {TablaSimple("Clientes"), TablaSimple("MSysObjects", static_cast<std::int32_t>(0x80000002u)),
                         TablaSimple("Pedidos"), TablaSimple("Productos")};
        Abro();
    }
    void TearDown() override
    {
        form.reset();
    }

    void Abro() { Abro(origen); }
    void Abro(OrigenDatos& base)
    {
        form = std::make_unique<Form1>(base, dialogos, config);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    static void Pulso(QAbstractButton* boton) { QTest::mouseClick(boton, Qt::LeftButton); }
    // On page 4 it waits, with the event loop turning, until the run is over.
    void Siguiente()
    {
        QSignalSpy fin(form.get(), &Form1::CorridaTerminada);
        Pulso(form->Command2);
        if (form->Corriendo()) EsperoFin(fin);
    }
    static void EsperoFin(QSignalSpy& fin)
    {
        if (fin.isEmpty()) {
            EXPECT_TRUE(fin.wait(EsperaLarga)) << "la corrida no termina";
        }
    }
    void Atras() { Pulso(form->Command1); }

    // Passes the check of the page on show with the least valid input: a
    // database name, the first table, engine 1 into the test folder.
    void Avanzo()
    {
        switch (form->Paso) {
        case 0:
            if (form->TXTBaseAccess->text().isEmpty()) form->TXTBaseAccess->setText(QStringLiteral("base.mdb"));
            break;
        case 1:
            form->List1->item(0)->setCheckState(Qt::Checked);
            break;
        case 2:
            form->CHKScript[1]->setChecked(true);
            form->TXTArchivo[1]->setText(Q(dir / "SQLServer70.sql"));
            break;
        default:
            break;
        }
        Siguiente();
    }

    void LlegoA(int paso)
    {
        while (form->Paso < paso) {
            const int antes = form->Paso;
            Avanzo();
            if (form->Paso != antes + 1) {
                ADD_FAILURE() << "no pasa de la página " << antes;
                return;
            }
        }
        dialogos.cajas.clear();
    }

    QStringList ListaTablas() const
    {
        QStringList nombres;
        for (int i = 0; i < form->List1->count(); ++i) nombres << form->List1->item(i)->text();
        return nombres;
    }

    prueba::CarpetaTemporal carpeta;
    const fs::path dir = carpeta.Ruta();
    OrigenMemoria origen;
    DialogosGuion dialogos;
    Configuracion config;
    std::unique_ptr<Form1> form;
};

}  // namespace tarvilo::prueba
