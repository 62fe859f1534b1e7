/*
 * Holds what the dialogs for payable and receivable titles have in common: building the shared
 * fields, loading a row, checking amounts, dates and codes, asking about settling or reopening,
 * and running the update. The building methods must come first, as CompletaMontagem,
 * PreencheComuns and PrimeiraExibicao use the fields without testing that they exist. Checks
 * before saving either return a message, empty when all is well, or throw ErroDeEntrada. While a
 * message about a code or a date is open, avisando_ is set, so that the focus change it causes
 * does not start another look-up.
 */
#include "finance/DetalheTitulo.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/ErroAplicacao.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/UntAjuda.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/CamposTitulo.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"

#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

TDetalheTitulo::TDetalheTitulo(QWidget* parent) : TDetalheCadastro(parent) {}

void TDetalheTitulo::CriaSituacao(QWidget* p, const QString& aberto)
{
    RotuloDoTitulo(p, QStringLiteral("Situação"), 500, 6);
    LblSituacao = new QLabel(aberto, p);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    LblSituacao->setGeometry(500, 22, 110, 21);
}

void TDetalheTitulo::CriaMeio(QWidget* p, int larguraDescricao)
{
    Edt_MeioPgto = CriaCaixa(p, QStringLiteral("Meio de pagamento"), "Edt_MeioPgto", 12, 50, 50, 3);
    BtnMeio = BotaoDoTitulo(p, "BtnMeio", Edt_MeioPgto);
    LblMpg = DescricaoDoTitulo(p, "LblMpg", BtnMeio, larguraDescricao);
}

void TDetalheTitulo::CriaChequeAteHistorico(QWidget* p, const QString& rotuloDuvidoso, bool centroNumerico)
{
    // The position of a text is its number in TIPOCHEQUE: PreencheComuns uses the stored number
    // directly as the index, 0 for "Superior" up to 3 for "Inferior InterEstadual". Reordering the
    // texts would change the meaning of stored titles.
    RgCheque = new TRadioGroup(QStringLiteral("Cheque"),
                               {QStringLiteral("Superior"), QStringLiteral("Inferior"), QStringLiteral("Superior InterEstadual"),
                                QStringLiteral("Inferior InterEstadual")},
                               p);
    RgCheque->setObjectName(QStringLiteral("RgCheque"));
    RgCheque->setGeometry(354, 178, 256, 96);

    Edt_Conta = CriaCaixa(p, QStringLiteral("Conta corrente"), "Edt_Conta", 12, 226, 60, 9);
    new TFiltroTeclasNumero(Edt_Conta, false);
    BtnConta = BotaoDoTitulo(p, "BtnConta", Edt_Conta);
    LblConta = DescricaoDoTitulo(p, "LblConta", BtnConta, 230);

    RotuloDoTitulo(p, QStringLiteral("Plano de contas"), 12, 270);
    Edt_PlanoDeContas = new QLineEdit(p);
    Edt_PlanoDeContas->setObjectName(QStringLiteral("Edt_PlanoDeContas"));
    Edt_PlanoDeContas->setInputMask(kMascaraPlano);
    Edt_PlanoDeContas->setGeometry(12, 286, 110, 21);
    BtnPlano = BotaoDoTitulo(p, "BtnPlano", Edt_PlanoDeContas);
    LblPlano = DescricaoDoTitulo(p, "LblPlano", BtnPlano, 440);

    // Index 0 is "Sim" and 1 is "Não"; a new title starts at "Não". PreencheComuns uses the same
    // numbers.
    RgDuvidoso = new TRadioGroup(rotuloDuvidoso, {QStringLiteral("Sim"), QStringLiteral("Não")}, p);
    RgDuvidoso->setObjectName(QStringLiteral("RgDuvidoso"));
    RgDuvidoso->setGeometry(12, 314, 200, 44);
    RgDuvidoso->Item(0)->setGeometry(10, 20, 60, 18);
    RgDuvidoso->Item(1)->setGeometry(90, 20, 60, 18);
    RgDuvidoso->setItemIndex(1);
    Edt_Centro = CriaCaixa(p, QStringLiteral("Centro de custo"), "Edt_Centro", 230, 314, 50, 3);
    if (centroNumerico)
        new TFiltroTeclasNumero(Edt_Centro, false);
    BtnCentro = BotaoDoTitulo(p, "BtnCentro", Edt_Centro);
    LblCentro = DescricaoDoTitulo(p, "LblCentro", BtnCentro, 290);

    Edt_Historico = CriaCaixa(p, QStringLiteral("Histórico"), "Edt_Historico", 12, 364, 420, 50);
}

// Works in both directions: called with false it turns the text back to a red "Aberto" and enables
// the fields again, so it can be repeated after a title is reopened.
void TDetalheTitulo::MostraSituacaoDoTitulo(bool liquidado, const QString& textoLiquidado, QWidget* bloqueado)
{
    LblSituacao->setText(liquidado ? textoLiquidado : QStringLiteral("Aberto"));
    QPalette cor = LblSituacao->palette();
    cor.setColor(QPalette::WindowText, liquidado ? QColor(0, 0, 128) : QColor(Qt::red));
    LblSituacao->setPalette(cor);
    // A settled title can only be reopened or saved as it is.
    bloqueado->setEnabled(!liquidado);
}

// Loads the columns both kinds of title share and remembers the key in Sequencia, which
// ExecutaAtualizacao and PosicionaLista use later. Names beside the codes and totals are not set
// here; PrimeiraExibicao brings them up to date.
void TDetalheTitulo::PreencheComuns(const DataSet& t)
{
    auto texto = [&](const char* c) { return t.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    auto valor = [&](const char* c) { return ValorDosCentavos(CentavosDe(t.fieldByName(QString::fromLatin1(c)).value())); };
    Sequencia = t.fieldByName(QStringLiteral("SEQUENCIA")).asInt64();
    GuardaLinhaLida(t);
    Edt_MeioPgto->setText(texto("CDMPG"));
    Edt_Duplicata->setText(texto("NDUPLIC"));
    Edt_Nota->setText(texto("NTITULO"));
    Edt_VlrTit->setValue(valor("VLTIT"));
    Edt_Desconto->setValue(valor("DESCONTO"));
    Edt_Juros->setValue(valor("JUROS"));
    Edt_Taxas->setValue(valor("TAXAS"));
    const Field& cheque = t.fieldByName(QStringLiteral("TIPOCHEQUE"));
    // A null column selects no button. It must not become 0, since 0 is a real choice, "Superior".
    RgCheque->setItemIndex(cheque.isNull() ? -1 : cheque.asInteger());
    Edt_Conta->setText(texto("CODCONTA"));
    Edt_PlanoDeContas->setText(FormataPlano(texto("CDPLAN")));
    // Only "S" counts as yes; a null, a blank or another letter shows "Não".
    RgDuvidoso->setItemIndex(texto("DUVIDOSO") == QLatin1String("S") ? 0 : 1);
    Edt_Centro->setText(texto("CDCUSTO"));
    MemoNegociacao->setPlainText(t.fieldByName(QStringLiteral("NEGOCIACAO")).asString());
}

void TDetalheTitulo::TituloComLoja(const QString& inicio)
{
    setWindowTitle(inicio + (Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString()));
}

// Called once the four amount edits exist, since it connects their OnExit. Leaving one of them
// recalculates the total.
void TDetalheTitulo::CompletaMontagem()
{
    TFrame21->setGeometry(0, 464, 640, 49);
    resize(640, 513);
    for (TCurencyEdit* e : {Edt_VlrTit, Edt_Desconto, Edt_Juros, Edt_Taxas})
        connect(e, &TCurencyEdit::OnExit, this, [this] { Totaliza(); });
    CampoChave = QStringLiteral("SEQUENCIA");
}

// Returns true on the first show only, so the caller can add its own first-time steps. The base
// class still gets each show event.
bool TDetalheTitulo::PrimeiraExibicao(QShowEvent* event, QLineEdit* parte, QWidget* filtrados)
{
    TDetalheCadastro::showEvent(event);
    if (mostrado_)
        return false;
    mostrado_ = true;
    PageControl1->setCurrentIndex(0);
    Totaliza();
    DescricoesF2();
    move(105, 113);
    // A settled title has its fields disabled, so the focus is not sent to them.
    if (!Liquidado())
        FocoNoPrimeiro(parte);
    // Installed last, so the focus moves made during this set-up do not reach the dialog through
    // these filters and start look-ups.
    for (QWidget* w : filtrados->findChildren<QLineEdit*>())
        w->installEventFilter(this);
    return true;
}

// The caller must already have set the amounts in q, since VLTIT and DESCONTO are read back from
// it below. A refusal is thrown, not returned, and this method neither commits nor rolls back:
// that stays with the owner of the transaction.
void TDetalheTitulo::ExecutaAtualizacao(Query& q, Transaction& transacao, const QString& situacaoLida,
                                        const AutorFinanceiro& autor)
{
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), Sequencia);
    q.setParam(QStringLiteral("SITUACAO"), situacaoLida);
    ChaveAlterada = {Sequencia};
    // Must stay ahead of the returns check, which counts on the row being locked.
    RegistroAlterado().Confere(transacao, q);
    // Under the row's lock: a return's discount is part of what the title may not lose.
    const TipoTitulo& tipo = Tabela == QLatin1String("CONTASAPAGAR") ? kTipoPagar : kTipoReceber;
    const QString abaixo = RecusaAbaixoDasDevolucoes(transacao, tipo, Sequencia,
                                                     CentavosDe(q.paramByName(QStringLiteral("VLTIT")).value()),
                                                     CentavosDe(q.paramByName(QStringLiteral("DESCONTO")).value()));
    if (!abaixo.isEmpty())
        throw ErroDeEntrada(abaixo);
    q.execSql();
    // Exactly one row has to change. Zero means that the statement no longer found the title as it
    // was read, and the save is refused instead of passing silently.
    if (q.rowsAffected() != 1)
        throw ErroDeEntrada(MensagemRegistroDesatualizado(transacao));
}

// A disabled field cannot take the focus, so the payment means gets it when parte is disabled.
void TDetalheTitulo::FocoNoPrimeiro(QLineEdit* parte)
{
    (parte->isEnabled() ? parte : Edt_MeioPgto)->setFocus();
}

// An open title is settled on yes and saved as it is on no; a settled one is reopened on yes and
// saved on no, but then only with its settlement date filled in.
TDetalheTitulo::Resposta TDetalheTitulo::PerguntaDoTitulo(QLineEdit* data, TCurencyEdit* valor,
                                                          const std::function<Centavos()>& devido,
                                                          const TextosDaPergunta& textos)
{
    if (!Liquidado()) {
        if (!AvisoUsuario(QStringLiteral("Deseja liquidar este título?"), QStringLiteral("SN"), QStringLiteral("P")))
            return Resposta::Grava;
        // A settlement needs a cost centre, so a blank one becomes "001"; one already typed is
        // kept.
        if (Edt_Centro->text().trimmed().isEmpty())
            Edt_Centro->setText(QStringLiteral("001"));
        // Only a zero amount is replaced by what is due, so a typed partial amount stays. As
        // devido is a function, the sum is worked out only when it is needed.
        if (CentavosDoCampo(valor) == 0)
            valor->setValue(ValorDosCentavos(devido()));
        // A blank date is filled with today's, yet this attempt still stops with a message, so
        // that the user sees the date. The next attempt finds it filled and goes on to settle.
        if (DataDigitadaVazia(data)) {
            data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            data->setFocus();
            throw ErroDeEntrada(textos.dataFaltando);
        }
        return Resposta::Liquida;
    }
    if (AvisoUsuario(textos.reabrir, QStringLiteral("SN"), QStringLiteral("P")))
        return Resposta::Reabre;
    if (DataDigitadaVazia(data))
        throw ErroDeEntrada(textos.dataExigida);
    return Resposta::Grava;
}

// Turns the ErroDeEntrada thrown by the first amount that cannot be read into a message. Other
// exceptions pass through.
QString TDetalheTitulo::ValoresRecusados(TCurencyEdit* liquidado)
{
    try {
        Edt_VlrTit->LeValor(QString(), 2, true);
        for (TCurencyEdit* e : {Edt_Desconto, Edt_Juros, Edt_Taxas})
            e->LeValor();
        liquidado->LeValor(QString(), 2, true);
    } catch (const ErroDeEntrada& e) {
        return e.mensagem();
    }
    return QString();
}

// A blank date is accepted here, since whether one is required is decided elsewhere. An impossible
// one is cleared, so the field is blank when the user returns to it.
QString TDetalheTitulo::DataIncorreta(QLineEdit* data, const QString& mensagem)
{
    if (DataDigitadaVazia(data) || DataDigitada(data).isValid())
        return QString();
    data->clear();
    data->setFocus();
    return mensagem;
}

bool TDetalheTitulo::EhCheque() const
{
    const QString meio = Edt_MeioPgto->text().trimmed();
    const ParametrosLoja p = ParametrosDaLojaAtual();
    // The blank test comes first because a store may have left a cheque parameter blank: an empty
    // code would then equal it and count as a cheque.
    return !meio.isEmpty() && (meio == p.chequeVista.trimmed() || meio == p.chequePre.trimmed());
}

QString TDetalheTitulo::MeioEContaNaoEncontrados()
{
    // Used without a null test: DescricoesF2 returns early when there is no data module, and other
    // callers must make sure of it too.
    Database& db = DmQuiroval->DbQuiroval;
    struct Codigo {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* campo;
        const char* chave;
        const char* tabela;
        bool numerico;
        const char* mensagem;
    };
    const Codigo codigos[] = {
        {Edt_MeioPgto, LblMpg, "DESCRMEIO", "CDMPG", "MEIOPGTO", false, "O código do meio de pagamento não foi encontrado."},
        {Edt_Conta, LblConta, "DESCRCONTA", "CODCONTA", "CONTA", true, "O código da conta corrente não foi encontrado."},
    };
    for (const Codigo& c : codigos) {
        const QString valor = c.edit->text().trimmed();
        c.rotulo->clear();
        if (valor.isEmpty())
            continue;
        // The account's key is looked up as a number and the payment means' as text. An empty name
        // counts as not found, and the codes after it are not looked at.
        const QString nome = c.numerico ? BuscaCampoNumerico(QString::fromLatin1(c.campo), QString::fromLatin1(c.chave),
                                                             QString::fromLatin1(c.tabela), db, valor)
                                        : BuscaCampo(QString::fromLatin1(c.campo), QString::fromLatin1(c.chave),
                                                     QString::fromLatin1(c.tabela), db, valor);
        c.rotulo->setText(nome);
        if (nome.isEmpty()) {
            c.edit->setFocus();
            return QString::fromUtf8(c.mensagem);
        }
    }
    return QString();
}

QString TDetalheTitulo::CentroNaoEncontrado()
{
    const QString centro = Edt_Centro->text().trimmed();
    // Cleared first, so that a blank or unknown code does not keep the previous name beside it.
    LblCentro->clear();
    if (!centro.isEmpty()) {
        const QString nome = BuscaCampo(QStringLiteral("DESCRCUSTO"), QStringLiteral("CDCUSTO"), QStringLiteral("CENTROCUSTO"),
                                        DmQuiroval->DbQuiroval, centro);
        LblCentro->setText(nome);
        if (nome.isEmpty()) {
            Edt_Centro->setFocus();
            return QStringLiteral("O código do centro de custo não foi encontrado.");
        }
    }
    return QString();
}

// True means that nothing is wrong, or that there is no database to ask. A database error is shown
// and gives false, with no message about a code.
bool TDetalheTitulo::DescricoesF2()
{
    if (!DmQuiroval)
        return true;
    QString mensagem;
    bool falhou = false;
    try {
        mensagem = CodigoNaoEncontrado();
    } catch (const std::exception& e) {
        TrataErro(e);
        falhou = true;
    }
    if (falhou)
        return false;
    if (mensagem.isEmpty())
        return true;
    avisando_ = true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    return false;
}

void TDetalheTitulo::BuscaMeio()
{
    protegido([&] { AbreBuscaFinanceira(BuscaDeMeios(), Edt_MeioPgto, LblMpg); });
    Edt_MeioPgto->setFocus();
}

void TDetalheTitulo::BuscaConta(const QString& tituloJanela)
{
    protegido([&] { AbreBuscaFinanceira(BuscaDeContas(tituloJanela), Edt_Conta, LblConta); });
    Edt_Conta->setFocus();
}

void TDetalheTitulo::BuscaPlano(const QString& tituloJanela, const QString& sql)
{
    const BuscaFinanceira b{tituloJanela, QStringLiteral("PlanoDeContas"), sql, QStringLiteral(" order by CdPlan"),
                            {{QStringLiteral("CdPlan"), QStringLiteral("Código"), 130},
                             {QStringLiteral("DescrPlan"), QStringLiteral("Plano de contas"), 747}},
                            QStringLiteral("CdPlan"), QStringLiteral("DescrPlan"), true,
                            QStringLiteral("Pesquisa em plano de contas")};
    protegido([&] { AbreBuscaFinanceira(b, Edt_PlanoDeContas, LblPlano); });
    Edt_PlanoDeContas->setFocus();
}

void TDetalheTitulo::BtnCentroClick()
{
    protegido([&] { AbreBuscaFinanceira(BuscaDeCentros(), Edt_Centro, LblCentro); });
    Edt_Centro->setFocus();
}

void TDetalheTitulo::AbreAjudaDoTitulo(const QString& titulo, const QStringList& linhas)
{
    FrmAjuda = new TFrmAjuda;
    FrmAjuda->BtnEnviar->hide();
    if (FrmAjuda->TrAjuda)
        FrmAjuda->TrAjuda->hide();
    FrmAjuda->setWindowTitle(titulo);
    FrmAjuda->DefineLinhas(linhas);
    ui::modal(FrmAjuda);
}

// Warns without refusing: the date stays in the field. Tomorrow brings the message, today does
// not, and a blank or invalid date is passed over.
void TDetalheTitulo::AvisaDataFutura(QLineEdit* data, const QString& mensagem)
{
    const QDate d = DataDigitada(data);
    if (d.isValid() && d > QDate::currentDate()) {
        avisando_ = true;
        AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        avisando_ = false;
        data->setFocus();
    }
}

bool TDetalheTitulo::EhCodigoComum(const QObject* watched) const
{
    return watched == Edt_MeioPgto || watched == Edt_Conta || watched == Edt_Centro || watched == Edt_PlanoDeContas;
}

// Waits until the focus change is over. The flags are read when the call runs, not when it is
// queued, so a message opened or a dialog closed in between cancels the look-up.
void TDetalheTitulo::DescricoesDepois()
{
    QMetaObject::invokeMethod(this, [this] {
        if (isVisible() && !avisando_)
            DescricoesF2();
    }, Qt::QueuedConnection);
}

// Books a difference in cents on top of what is already there. With +250, interest of 1.00 becomes
// 3.50; with -250, subtracting the negative raises a discount of 1.00 to 3.50. Zero changes
// nothing.
void TDetalheTitulo::MostraDiferenca(Centavos diferenca)
{
    if (diferenca > 0)
        Edt_Juros->setValue(ValorDosCentavos(CentavosDoCampo(Edt_Juros) + diferenca));
    else if (diferenca < 0)
        Edt_Desconto->setValue(ValorDosCentavos(CentavosDoCampo(Edt_Desconto) - diferenca));
}

void TDetalheTitulo::PosicionaLista(Query& lista)
{
    lista.locate(QStringLiteral("SEQUENCIA"), Sequencia);
}

// Links neighbours in pairs: for a, b, c it sets a before b, then b before c. A list of one or
// none sets nothing.
void OrdemDeTabulacaoDoTitulo(std::initializer_list<QWidget*> ordem)
{
    QWidget* anterior = nullptr;
    for (QWidget* w : ordem) {
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

// The order of the list decides which missing field is named first. The falta values were worked
// out when the caller built the list, so they do not follow later changes to the fields.
QString PrimeiroExigidoFaltando(std::initializer_list<ExigidoTitulo> exigidos)
{
    for (const ExigidoTitulo& e : exigidos) {
        if (e.falta) {
            e.foco->setFocus();
            return QString::fromUtf8(e.mensagem);
        }
    }
    return QString();
}
