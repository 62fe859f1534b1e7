#include "registers/AgendaComum.h"

#include "core/UnitUtil.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/senha.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

AbridorDeLinks& Abridor()
{
    static AbridorDeLinks abridor;
    return abridor;
}

QString TextoDe(const QWidget* edit)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(edit))
        return e->text();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(edit))
        return e->toPlainText();
    return {};
}

} // namespace

void AvisoSimples(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::Information, ui::Button::Ok);
}

bool CampoEmBranco(QWidget* edit, const QString& mensagem)
{
    if (!TextoDe(edit).trimmed().isEmpty())
        return false;
    QApplication::beep();
    AvisoSimples(mensagem);
    edit->setFocus();
    return true;
}

void ForcaMinusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString minusculas = texto.toLower();
        if (minusculas == texto)
            return;
        const int posicao = edit->cursorPosition();
        edit->setText(minusculas);
        edit->setCursorPosition(qMin(posicao, minusculas.size()));
    });
}

// ------------------------------------------------------------------ editor boxes

QLineEdit* CriaCaixa(QWidget* pagina, const QString& rotulo, const char* nome, int x, int y, int largura, int limite,
                     bool maiusculas)
{
    auto* legenda = new QLabel(rotulo, pagina);
    legenda->setGeometry(x, y, largura, 16);
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setGeometry(x, y + 16, largura, 21);
    if (limite > 0)
        edit->setMaxLength(limite);
    legenda->setBuddy(edit);
    if (maiusculas)
        ForcaMaiusculas(edit);
    return edit;
}

QToolButton* BotaoAoLado(QWidget* pagina, const char* nome, const QWidget* caixa, const QString& dica)
{
    auto* b = new QToolButton(pagina);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(caixa->geometry().right() + 3, caixa->y(), 23, caixa->height());
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QLabel* RotuloAoLado(QWidget* pagina, const QWidget* botao, int largura)
{
    auto* l = new QLabel(pagina);
    l->setGeometry(botao->geometry().right() + 6, botao->y(), largura, botao->height());
    return l;
}

void PintaCaixa(QWidget* caixa, const QString& modo)
{
    if (!Frm_principal)
        return;
    try {
        const QColor cor = Frm_principal->CoresEdicao(modo);
        if (!cor.isValid())
            return;
        QPalette p = caixa->palette();
        p.setColor(QPalette::Base, cor);
        caixa->setPalette(p);
    }
    catch (const std::exception& e) {
        TrataErro(e);
    }
}

bool SaidaDoUsuario(const QEvent* event)
{
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

QString SoDigitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

// ------------------------------------------------------------------ links

QUrl LinkEmail(const QString& endereco)
{
    const QString e = endereco.trimmed();
    if (e.isEmpty())
        return {};
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    // The whole address is the path: '?' or '&' in it are encoded, never read as headers.
    link.setPath(e, QUrl::DecodedMode);
    return link;
}

QUrl LinkSite(const QString& site)
{
    const QString s = site.trimmed();
    if (s.isEmpty())
        return {};
    // Tolerant parsing encodes blanks and quotes; the scheme is always ours.
    const QUrl link(QStringLiteral("http://") + s, QUrl::TolerantMode);
    if (!link.isValid() || link.scheme() != QLatin1String("http") || link.host().isEmpty())
        return {};
    return link;
}

void DefineAbridorDeLinks(AbridorDeLinks abridor)
{
    Abridor() = std::move(abridor);
}

bool AbreLink(const QUrl& link)
{
    if (!link.isValid())
        return false;
    if (Abridor())
        return Abridor()(link);
    return QDesktopServices::openUrl(link);
}

void EnviaEmail(const QString& endereco, const QString& mensagemVazio)
{
    const QString email = endereco.trimmed();
    if (email.isEmpty()) {
        AvisoUsuario(mensagemVazio, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ValidaEmail(email))
        AbreLink(LinkEmail(email));
}

void VisitaSite(const QString& site)
{
    if (site.trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Por favor, digite o endereço do site."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const QUrl link = LinkSite(site);
    if (!link.isValid()) {
        AvisoUsuario(QStringLiteral("O endereço do site não é válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    AbreLink(link);
}

// ------------------------------------------------------------------ lookups

void AbreBusca(const BuscaAgenda& busca, QLineEdit* destino, QLabel* rotulo, QDialog* inclusao)
{
    QPointer<QDialog> formInclusao(inclusao);
    if (Frm_principal && busca.consulta) {
        TFrm_principal& p = *Frm_principal;
        p.TabelaPesquisa = busca.tabela;
        p.CondicaoPesquisa = busca.condicao;
        p.OrdemPesquisa.clear();
        p.CamposPesquisa.clear();

        auto* tela = new TFrm_TelaCampo;
        Frm_TelaCampo = tela;
        tela->spdIncluir->setVisible(inclusao != nullptr);
        tela->ImgIncluir->setVisible(inclusao != nullptr);
        tela->setWindowTitle(busca.titulo);
        tela->DefineGeometria();
        tela->DefineQuery(busca.consulta);
        tela->IBQuery1->close();
        tela->IBQuery1->setSql(busca.sql);
        tela->LimpaColunas();
        for (const ColunaBusca& c : busca.colunas)
            tela->AdicionaColuna(c.campo, c.titulo, c.largura);
        tela->CampoChave = busca.chave;
        tela->CampoDescricao = busca.descricao;
        tela->EditDestino = destino;
        tela->LabelDestino = rotulo;
        tela->NomeTabela = busca.tabela;
        tela->FormInclusao = inclusao;
        if (inclusao && !busca.entradaInclusao.isEmpty())
            tela->PosicaoInclusao = PosicaoEntradaMenu(busca.entradaInclusao);
        try {
            if (busca.ordem.isEmpty()) {
                tela->SqlOriginal = busca.sql;
                tela->IBQuery1->open();
            } else {
                p.OrdenaPesquisa(tela->IBQuery1, tela->SqlOriginal, busca.ordem);
            }
        }
        catch (...) {
            delete tela;
            if (formInclusao)
                delete formInclusao.data();
            throw;
        }
        ui::modal(tela);
    }
    if (formInclusao)
        delete formInclusao.data();
    if (destino)
        destino->setFocus();
}
