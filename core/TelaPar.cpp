/*
 * Builds the form of the CONFIG row, loads it from a dataset and writes it back with one update in
 * the caller's transaction. Preenche has to run before a save: it keeps the product code as shown,
 * and GravaRegistro compares the edit with it to decide whether SEQPROD enters the statement. Text
 * columns are loaded through the Campos pairs, while the two radio groups and the percentage are
 * converted apart in both directions.
 */
#include "core/TelaPar.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <stdexcept>

TFrm_DetalhesPar* Frm_DetalhesPar = nullptr;

// ------------------------------------------------------------------ TFrm_DetalhesPar

namespace {

// The edit stands 16 pixels below topo whether or not there is a caption, so callers give the
// caption's position: topo 56 puts the first notice line at 72, and 79 puts the second at 95. Both
// widgets belong to dono, which frees them.
QLineEdit* Campo(QWidget* dono, const QString& rotulo, const char* nome, int esquerda, int topo, int largura, int limite)
{
    QLabel* legenda = nullptr;
    if (!rotulo.isEmpty()) {
        legenda = new QLabel(rotulo, dono);
        legenda->setGeometry(esquerda, topo, largura, 16);
    }
    auto* edit = new QLineEdit(dono);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setGeometry(esquerda, topo + 16, largura, 21);
    edit->setMaxLength(limite);
    if (legenda)
        legenda->setBuddy(edit);
    return edit;
}

// Index 1 is "Sim"; another index, no selection included, gives "N", so the column is not left
// empty by a save.
QString Flag(const TRadioGroup* grupo)
{
    return grupo->ItemIndex() == 1 ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

TFrm_DetalhesPar::TFrm_DetalhesPar(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesPar"));
    Edt_SeqProd = Campo(this, QStringLiteral("Último produto gerado"), "Edt_SeqProd", 16, 8, 90, 6);
    // Digits or nothing. With the limit of 6 characters, the toInt of GravaRegistro cannot
    // overflow.
    Edt_SeqProd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), Edt_SeqProd));
    Edt_UsaNfe = Campo(this, QStringLiteral("Usa Nf-e"), "Edt_UsaNfe", 130, 8, 60, 1);
    Edt_Empr = Campo(this, QStringLiteral("Empresa "), "Edt_Empr", 210, 8, 150, 15);
    Edt_Texto = Campo(this, QStringLiteral("Arquivo para importação de produtos"), "Edt_Texto", 380, 8, 210, 11);
    Edt_Mensagem1 = Campo(this, QStringLiteral("Mensagem de aviso para boleto de venda"), "Edt_Mensagem1", 16, 56, 574, 80);
    Edt_Mensagem2 = Campo(this, QString(), "Edt_Mensagem2", 16, 79, 574, 80);
    Edt_Mensagem3 = Campo(this, QString(), "Edt_Mensagem3", 16, 102, 574, 80);
    Edt_Mensagem4 = Campo(this, QString(), "Edt_Mensagem4", 16, 125, 574, 80);
    const QStringList naoSim{QStringLiteral("Não"), QStringLiteral("Sim")};
    Rg_PedVendas = new TRadioGroup(QStringLiteral("Trazer Obs do cliente para pedido de vendas ?"), naoSim, this);
    Rg_PedVendas->setObjectName(QStringLiteral("Rg_PedVendas"));
    Rg_PedVendas->setGeometry(16, 172, 300, 64);
    Edt_PercNfe = Campo(this, QStringLiteral("% NFE Simples"), "Edt_PercNfe", 340, 172, 80, 5);
    // Hidden, yet still loaded and saved: GravaRegistro writes PERCNFE from this text, so the edit
    // must stay filled. The same holds for Rg_Grau below.
    Edt_PercNfe->setVisible(false);
    Rg_Grau = new TRadioGroup(QStringLiteral("Ótica "), naoSim, this);
    Rg_Grau->setObjectName(QStringLiteral("Rg_Grau"));
    Rg_Grau->setGeometry(440, 172, 150, 64);
    Rg_Grau->setVisible(false);
    TFrame21->setGeometry(0, 248, 611, 49);
    resize(611, 297);

    Tabela = QStringLiteral("CONFIG");
    // The radio groups are left out because their columns hold "S" or "N", which Preenche and Flag
    // translate to and from an index.
    Campos = {{Edt_SeqProd, QStringLiteral("SEQPROD")},     {Edt_UsaNfe, QStringLiteral("USANFE")},
              {Edt_Empr, QStringLiteral("EMPR")},           {Edt_Texto, QStringLiteral("TEXTO")},
              {Edt_Mensagem1, QStringLiteral("MENSAGEM1")}, {Edt_Mensagem2, QStringLiteral("MENSAGEM2")},
              {Edt_Mensagem3, QStringLiteral("MENSAGEM3")}, {Edt_Mensagem4, QStringLiteral("MENSAGEM4")},
              {Edt_PercNfe, QStringLiteral("PERCNFE")}};
    SetaAcimaVolta = true;
    Edt_SeqProd->installEventFilter(this);
}

TFrm_DetalhesPar::~TFrm_DetalhesPar()
{
    // The global may already point to a newer editor, which must keep its pointer when this one
    // goes.
    if (Frm_DetalhesPar == this)
        Frm_DetalhesPar = nullptr;
}

void TFrm_DetalhesPar::Preenche(const DataSet& config)
{
    for (const CampoDetalhe& c : Campos)
        DefineTexto(c.edit, config.fieldByName(c.coluna).asString());
    // The percentage is shown as it is typed back: with the decimal comma.
    const Field& perc = config.fieldByName(QStringLiteral("PERCNFE"));
    // Replaces the text the loop above put there. A null gives an empty box, which GravaRegistro
    // saves as 0.
    Edt_PercNfe->setText(perc.isNull() ? QString() : br::general(perc.asFloat()));
    // Taken from the edit, not from the field, so that the later comparison is between two texts
    // of the same control and a difference means an edit.
    seqProdLido_ = Edt_SeqProd->text();
    const auto sim = [&](const char* coluna) { return config.fieldByName(QString::fromLatin1(coluna)).asString() == QLatin1String("S"); };
    Rg_PedVendas->setItemIndex(sim("RGPEDVENDAS") ? 1 : 0);
    Rg_Grau->setItemIndex(sim("GRAU") ? 1 : 0);
}

bool TFrm_DetalhesPar::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast to QKeyEvent. A refused key is swallowed here; the others
    // go on to the base filter.
    if (watched == Edt_SeqProd && event->type() == QEvent::KeyPress &&
        RecusaTeclaNumerica(watched, static_cast<QKeyEvent*>(event), false))
        return true;
    return TDetalheCadastro::eventFilter(watched, event);
}

void TFrm_DetalhesPar::GravaRegistro(Transaction& transacao)
{
    // The number is read before the query exists, so a bad percentage throws with nothing written.
    // An empty box counts as 0.
    QVariant percentual = 0.0;
    const QString perc = Edt_PercNfe->text().trimmed();
    if (!perc.isEmpty()) {
        const std::optional<double> lido = br::leNumero(perc);
        if (!lido)
            throw ErroDeEntrada(br::mensagemNumeroInvalido(perc));
        percentual = *lido;
    }

    QStringList sets;
    // A product code left as it was read is not written back: another workstation may have given
    // out further codes meanwhile, and the stale value would hand those numbers out again.
    const bool seqAlterado = Edt_SeqProd->text() != seqProdLido_;
    // Read as "120" and still "120", the column stays out of the update; changed to "125", it goes
    // in.
    if (seqAlterado)
        sets << QStringLiteral("SEQPROD = :SEQPROD");
    sets << QStringLiteral("TEXTO = :TEXTO") << QStringLiteral("USANFE = :USANFE") << QStringLiteral("MENSAGEM1 = :MENSAGEM1")
         << QStringLiteral("MENSAGEM2 = :MENSAGEM2") << QStringLiteral("MENSAGEM3 = :MENSAGEM3")
         << QStringLiteral("MENSAGEM4 = :MENSAGEM4") << QStringLiteral("EMPR = :EMPR")
         << QStringLiteral("RGPEDVENDAS = :RGPEDVENDAS") << QStringLiteral("GRAU = :GRAU") << QStringLiteral("PERCNFE = :PERCNFE");
    Query q(transacao.database(), transacao);
    // There is no where clause: the table is treated as holding the single configuration row.
    q.setSql(QStringLiteral("update CONFIG set ") + sets.join(QStringLiteral(", ")));
    // The parameter is in the statement under this same condition, so the clause above and this
    // binding must change together.
    if (seqAlterado) {
        // Empty: the column refuses it and the row keeps its values.
        const QString seq = Edt_SeqProd->text().trimmed();
        q.setParam(QStringLiteral("SEQPROD"), seq.isEmpty() ? QVariant() : QVariant(seq.toInt()));
    }
    q.setParam(QStringLiteral("TEXTO"), Edt_Texto->text());
    q.setParam(QStringLiteral("USANFE"), Edt_UsaNfe->text());
    q.setParam(QStringLiteral("MENSAGEM1"), Edt_Mensagem1->text());
    q.setParam(QStringLiteral("MENSAGEM2"), Edt_Mensagem2->text());
    q.setParam(QStringLiteral("MENSAGEM3"), Edt_Mensagem3->text());
    q.setParam(QStringLiteral("MENSAGEM4"), Edt_Mensagem4->text());
    q.setParam(QStringLiteral("EMPR"), Edt_Empr->text());
    q.setParam(QStringLiteral("RGPEDVENDAS"), Flag(Rg_PedVendas));
    q.setParam(QStringLiteral("GRAU"), Flag(Rg_Grau));
    q.setParam(QStringLiteral("PERCNFE"), percentual);
    q.execSql();
}
