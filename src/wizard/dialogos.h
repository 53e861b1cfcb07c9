// The file-open dialog and the message boxes of the wizard, behind an
// interface so that tests can answer them.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace tarvilo {

// The answer that Enter gives to a Yes/No box.
enum class Respuesta { Si, No };

class Dialogos {
public:
    virtual ~Dialogos() = default;
    // The open-file dialog; the chosen name, or the empty text on cancel.
    // `filtro` uses Qt's "Texto (*.ext);;Otro (*.*)" form; `existente`
    // demands a file that exists.
    virtual QString ElegirArchivo(QWidget* padre, const QString& filtro, const QString& inicial, bool existente) = 0;
    // OK box with the information icon.
    virtual void Informar(QWidget* padre, const QString& titulo, const QString& texto) = 0;
    // Yes/No box with the information icon; true for Yes.
    virtual bool PreguntarSiNo(QWidget* padre, const QString& titulo, const QString& texto, Respuesta porDefecto) = 0;
    // OK box with the error icon.
    virtual void MostrarError(QWidget* padre, const QString& titulo, const QString& texto) = 0;
};

// `texto` in lines no wider than `ancho` as `medida` measures them, broken at
// blanks and, in a word too wide for a line, after the path separators "/"
// and "\\": a file or folder name is never split, and one wider than a line
// alone loses its middle to "…". Line breaks of the text stay.
QString PartoLineas(const QString& texto, int ancho, const std::function<int(const QString&)>& medida);

// Qt's own file dialog rather than the desktop's, in its detailed view, its
// columns as wide as their headings. For ElegirArchivo, and the README's
// picture of it.
void PreparoDialogoArchivo(QFileDialog& dialogo);

// The real dialogs: QFileDialog and QMessageBox.
class DialogosQt : public Dialogos {
public:
    QString ElegirArchivo(QWidget* padre, const QString& filtro, const QString& inicial, bool existente) override;
    void Informar(QWidget* padre, const QString& titulo, const QString& texto) override;
    bool PreguntarSiNo(QWidget* padre, const QString& titulo, const QString& texto, Respuesta porDefecto) override;
    void MostrarError(QWidget* padre, const QString& titulo, const QString& texto) override;
};

}  // namespace tarvilo
