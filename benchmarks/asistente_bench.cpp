// The wizard's run beside the command line's, with the same choices: every
// table of an Access file, the eleven engines, DROP statements and separate
// index files. The wizard's time runs from "Terminar" until the window has
// moved to its last page; the command line's is the whole process, which
// also opens the database and lists its tables. Medians of RUNS runs each.
//
//   build/benchmarks/asistente_bench FILE.mdb [RUNS]
#include "access/origen_access.h"
#include "wizard/dialogos.h"
#include "wizard/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tarvilo;

// Overwrites every script that is there from the run before; any other box
// means the run did not do what is being timed.
class DialogosBanco : public Dialogos {
public:
    QString ElegirArchivo(QWidget*, const QString&, const QString&, bool) override { return {}; }
    void Informar(QWidget*, const QString&, const QString& texto) override { Fallo(texto); }
    bool PreguntarSiNo(QWidget*, const QString&, const QString&, Respuesta) override { return true; }
    void MostrarError(QWidget*, const QString&, const QString& texto) override { Fallo(texto); }
    bool fallo = false;

private:
    void Fallo(const QString& texto)
    {
        QTextStream(stderr) << texto << '\n';
        fallo = true;
    }
};

QString Nombre(std::string_view archivo) { return QString::fromUtf8(archivo.data(), static_cast<qsizetype>(archivo.size())); }

double Mediana(std::vector<double> tiempos)
{
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "Uso: asistente_bench ARCHIVO.mdb [CORRIDAS]\n";
        return 2;
    }
    const QString base = QFileInfo(args[1]).absoluteFilePath();
    const int corridas = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;
    QTemporaryDir carpeta;
    const QDir asistente(carpeta.filePath(QStringLiteral("asistente")));
    const QDir cli(carpeta.filePath(QStringLiteral("cli")));
    QDir().mkpath(asistente.path());
    QDir().mkpath(cli.path());

    // The wizard, taken to "Terminar" as a user would.
    OrigenAccess origen;
    DialogosBanco dialogos;
    Form1 form(origen, dialogos);
    form.show();
    form.TXTBaseAccess->setText(base);
    form.Command2->click();
    form.CMDMarcar->click();
    form.Command2->click();
    for (int k = 0; k < CantidadMotores; ++k) {
        form.CHKScript[k]->setChecked(true);
        form.TXTArchivo[k]->setText(asistente.filePath(Nombre(MotorDe(k).Archivo.Valor)));
    }
    form.Command2->click();
    form.CHKDrop->setChecked(true);
    form.CHKIndices->setChecked(true);
    form.Command2->click();
    if (dialogos.fallo || form.Paso != PaginaCorrida) return 1;

    std::vector<double> tiemposAsistente;
    for (int i = 0; i < corridas; ++i) {
        QEventLoop bucle;
        QObject::connect(&form, &Form1::CorridaTerminada, &bucle, &QEventLoop::quit);
        QElapsedTimer reloj;
        reloj.start();
        form.Command2->click();
        if (form.Corriendo()) bucle.exec();
        tiemposAsistente.push_back(reloj.nsecsElapsed() / 1e9);
        if (dialogos.fallo || form.Paso != PaginaFin) return 1;
        form.Command1->click();
    }

    QStringList argumentos{QStringLiteral("generate"), base, QStringLiteral("--drop"), QStringLiteral("--indices"),
                           QStringLiteral("--overwrite")};
    for (int k = 0; k < CantidadMotores; ++k)
        argumentos << QStringLiteral("--engine")
                   << QStringLiteral("%1=%2").arg(k).arg(cli.filePath(Nombre(MotorDe(k).Archivo.Valor)));
    std::vector<double> tiemposCli;
    for (int i = 0; i < corridas; ++i) {
        QProcess proceso;
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer reloj;
        reloj.start();
        proceso.start(QStringLiteral(TARVILO_CLI), argumentos);
        if (!proceso.waitForFinished(-1) || proceso.exitCode() != 0) return 1;
        tiemposCli.push_back(reloj.nsecsElapsed() / 1e9);
    }

    const double a = Mediana(tiemposAsistente);
    const double c = Mediana(tiemposCli);
    std::printf("asistente, de \"Terminar\" al final: %.3f s\n", a);
    std::printf("tarvilo-cli generate, el proceso:  %.3f s\n", c);
    std::printf("asistente / tarvilo-cli:           %.2f\n", a / c);
    return 0;
}
