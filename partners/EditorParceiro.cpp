#include "partners/EditorParceiro.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Query.h"
#include "registers/CodigosEndereco.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>

namespace {

const QStringList kLogradourosParceiro = {"RUA", "ALAMEDA", "AVENIDA", "PRACA", "VILA", "TRAVESSA", "BECO",
                                          "LADEIRA", "ESTRADA", "RODOVIA", "PRAIA", "LARGO", "MORRO"};
const QColor kVerdeBarraParceiro(192, 220, 192);

} // namespace

QLineEdit* EdtParceiro(QWidget* pai, const char* nome, int limite, CaixaParceiro caixa)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (limite > 0)
        e->setMaxLength(limite);
    if (caixa == CaixaParceiro::Maiusculas)
        ForcaMaiusculas(e);
    else if (caixa == CaixaParceiro::Minusculas)
        ForcaMinusculas(e);
    return e;
}

QComboBox* LogradouroParceiro(QWidget* pai, const char* nome, int limite)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(true);
    c->addItems(kLogradourosParceiro);
    c->setCurrentIndex(-1);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* e = c->lineEdit()) {
        e->setMaxLength(limite);
        ForcaMaiusculas(e);
    }
    return c;
}

QVariant InteiroParceiro(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant();
}

void CorCampoParceiro(QWidget* w, const QColor& cor)
{
    if (!cor.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

QFrame* CriaBarraParceiro(QWidget* pai)
{
    auto* barra = new QFrame(pai);
    barra->setObjectName(QStringLiteral("Panel1"));
    barra->setFrameShape(QFrame::Panel);
    return barra;
}

void PintaBarraParceiro(QObject* filtro, const QList<QPushButton*>& botoes)
{
    for (QPushButton* b : botoes) {
        b->setAttribute(Qt::WA_Hover);
        b->installEventFilter(filtro);
        b->setStyleSheet(QStringLiteral("background-color: %1").arg(kVerdeBarraParceiro.name()));
    }
}

bool RealcaBarraParceiro(const QWidget* barra, QObject* watched, const QEvent* event, const QList<QPushButton*>& botoes)
{
    auto* b = qobject_cast<QPushButton*>(watched);
    if (!b || b->parent() != barra)
        return false;
    if (event->type() == QEvent::Enter)
        for (QPushButton* o : botoes)
            o->setStyleSheet(QStringLiteral("background-color: %1")
                                 .arg(o == b ? QStringLiteral("white") : kVerdeBarraParceiro.name()));
    return true;
}

void FocoCampoParceiro(QObject* janela, QWidget* w, const QEvent* event, bool contaSaida, std::function<bool()> segue,
                       std::function<void(QWidget*)> saida)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && Frm_principal) {
        const QString modo = event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S");
        protegido([&] { CorCampoParceiro(w, Frm_principal->CoresEdicao(modo)); });
    }
    if (event->type() == QEvent::FocusOut && contaSaida) {
        // Only the user's leaving counts, not a message box or a popup taking the focus.
        const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(janela, [ponteiro = QPointer<QWidget>(w), segue = std::move(segue),
                                               saida = std::move(saida)] {
                if (ponteiro && segue())
                    saida(ponteiro.data());
            }, Qt::QueuedConnection);
    }
}

bool RecusaNaoDigitoParceiro(const QWidget* w, const QKeyEvent* k, const char* propriedade)
{
    if (!w->property(propriedade).toBool() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString t = k->text();
    if (t.isEmpty() || !t.at(0).isPrint() || t.at(0).isDigit())
        return false;
    QApplication::beep();
    return true;
}

QString CepVerificadoParceiro(const QString& texto)
{
    return Frm_principal ? Frm_principal->VerificaCep(texto) : FormataCep(texto);
}

bool CpfValidoParceiro(QLineEdit* edit, const QString& digitos)
{
    if (ValidaCpf(digitos))
        return true;
    AvisoUsuario(QStringLiteral("CPF inválido."), QStringLiteral("OK"), QStringLiteral("I"));
    edit->setFocus();
    return false;
}

BuscaTelaCampo BuscaBairroParceiro(TDmQuiroval& dm)
{
    BuscaTelaCampo b = BuscaEndereco(TipoEndereco::Bairro, dm);
    b.ordem = QStringLiteral(" order by Bairro");
    b.tituloPesquisa = QStringLiteral("Pesquisa em bairro");
    return b;
}

BuscaTelaCampo BuscaCidadeParceiro(TDmQuiroval& dm, const QString& ordem)
{
    BuscaTelaCampo b = BuscaEndereco(TipoEndereco::Cidade, dm);
    b.ordem = ordem;
    b.tituloPesquisa = QStringLiteral("Pesquisa em cidade");
    return b;
}

BuscaTelaCampo BuscaEstadoParceiro(TDmQuiroval& dm)
{
    BuscaTelaCampo b = BuscaEndereco(TipoEndereco::Estado, dm);
    b.ordem = QStringLiteral(" order by CdEst");
    b.tituloPesquisa = QStringLiteral("Pesquisa em estados");
    return b;
}

QDialog* InclusaoParceiro(QDialog* form, const char* titulo)
{
    form->setWindowTitle(QString::fromUtf8(titulo));
    return form;
}

bool ConfirmaSaidaParceiro(bool pergunta)
{
    return !pergunta || AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P"));
}

void FechaTabelasParceiro(std::initializer_list<Query* TDmQuiroval::*> consultas, const std::function<void()>& tambem)
{
    protegido([&] {
        if (Frm_principal)
            Frm_principal->FechaTabelasAuxiliares();
        if (DmQuiroval)
            for (Query* TDmQuiroval::*membro : consultas)
                if (Query* q = DmQuiroval->*membro)
                    q->close();
        if (tambem)
            tambem();
    });
}
