/*
 * Holds the working data of a sales return in two in-memory tables, one for the returned items and
 * one for the receivables to discount, and gives the editors the checks and widgets built around
 * them. The editor fills the tables, the grid shows the items through a model, and the rows are
 * copied out as plain lists with money in centavos. The other functions keep no state of their
 * own: they work on the widgets and tables passed in, tell the user what is refused and, in most
 * refusals, put the focus back on the field. At a save the field and date checks come first, then
 * the questions.
 */
#include "returns/TabelasDevolucaoVenda.h"

#include "core/MenuPrincipal.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/LinhasDoDocumento.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "registers/Unt_OpFiscal.h"
#include "returns/Unt_consultaDevTitulosVendas.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest centavo instead of cutting: 1.15 * 100 is 114.99999999999999 as a double,
// which a cast would make 114 and llround makes 115.
Centavos CentavosTabelasDevolucao(double valor)
{
    return std::llround(valor * 100.0);
}

void AvisoTabelasDevolucao(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

// The field names are what the loaders, the grid's columns and ItensDaTabelaDevolucao use to reach
// a value, so a renamed field has to be renamed in all of them. The caller's `pai` becomes the
// table's parent.
MemTable* CriaItensDevolucaoVenda(QObject* pai)
{
    auto* t = new MemTable(pai);
    t->setObjectName(QStringLiteral("ClientDataSet"));
    t->addFieldDef(QStringLiteral("item"), FieldType::Integer);
    t->addFieldDef(QStringLiteral("CdMrc"), FieldType::String, 14);
    t->addFieldDef(QStringLiteral("cor"), FieldType::String, 10);
    t->addFieldDef(QStringLiteral("DescrMerc"), FieldType::String, 40);
    t->addFieldDef(QStringLiteral("Qtde"), FieldType::Float);
    t->addFieldDef(QStringLiteral("PrUnit"), FieldType::Float);
    t->addFieldDef(QStringLiteral("cfop"), FieldType::String, 8);
    t->addFieldDef(QStringLiteral("ICMS"), FieldType::Float);
    t->addFieldDef(QStringLiteral("Desconto"), FieldType::Float);
    t->addFieldDef(QStringLiteral("Venda"), FieldType::String, 10);
    // Total is worked out from PrUnit and Qtde instead of being written by the loaders, so a row
    // whose quantity changes needs no second write.
    ColunaValorDaLinha(*t, "Total", "PrUnit", nullptr, "Qtde");
    for (const char* f : {"Qtde", "PrUnit", "Total"})
        t->setDisplayFormat(QLatin1String(f), QStringLiteral(",0.00"));
    t->createDataSet();
    return t;
}

MemTable* CriaTitulosDevolucaoVenda(QObject* pai)
{
    auto* t = new MemTable(pai);
    t->setObjectName(QStringLiteral("ClientDataSetTit"));
    t->addFieldDef(QStringLiteral("Descontar"), FieldType::Float);
    t->addFieldDef(QStringLiteral("NPARCELA"), FieldType::Integer);
    t->addFieldDef(QStringLiteral("obs"), FieldType::String, 40);
    t->addFieldDef(QStringLiteral("CdMpg"), FieldType::String, 3);
    t->addFieldDef(QStringLiteral("descrmeio"), FieldType::String, 40);
    t->addFieldDef(QStringLiteral("dtvnc"), FieldType::Date);
    t->addFieldDef(QStringLiteral("SeqContasaReceber"), FieldType::Integer);
    t->addFieldDef(QStringLiteral("Cdfrn"), FieldType::String, 10);
    t->addFieldDef(QStringLiteral("cdloja"), FieldType::String, 3);
    t->setDisplayFormat(QStringLiteral("Descontar"), QStringLiteral(",0.00"));
    t->createDataSet();
    return t;
}

// Walks the whole table and copies the fields the posting needs; the description, Desconto and
// Total stay behind. An empty table gives an empty list.
QList<ItemDevolucaoVenda> ItensDaTabelaDevolucao(MemTable& t)
{
    QList<ItemDevolucaoVenda> itens;
    const DataSet::ControlsDisabled parado(t);
    // The walk moves the table's own cursor, so the row is remembered here and restored after the
    // loop. Without that, a mere total or save check would shift the user's place in the grid.
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        ItemDevolucaoVenda i;
        i.item = t.fieldByName(QStringLiteral("item")).asInteger();
        i.produto = t.fieldByName(QStringLiteral("CdMrc")).asString().trimmed();
        i.cor = t.fieldByName(QStringLiteral("cor")).asString().trimmed();
        // A null QString equals an empty one in comparisons but still answers isNull(), so the
        // colour is made plain empty text before it leaves the table.
        if (i.cor.isNull())
            i.cor = QStringLiteral("");
        i.quantidade = t.fieldByName(QStringLiteral("Qtde")).asFloat();
        i.preco = CentavosTabelasDevolucao(t.fieldByName(QStringLiteral("PrUnit")).asFloat());
        i.icms = t.fieldByName(QStringLiteral("ICMS")).asFloat();
        i.cfop = t.fieldByName(QStringLiteral("cfop")).asString().trimmed();
        // toInt gives 0 for empty text, so a row that names no sale carries 0.
        i.venda = t.fieldByName(QStringLiteral("Venda")).asString().trimmed().toInt();
        itens << i;
    }
    t.moveTo(atual);
    return itens;
}

// Same walk as for the items: controls disabled, cursor restored. Each discount is rounded to
// centavos row by row, so a later sum adds integers.
QList<DescontoDevolucaoVenda> DescontosDaTabelaDevolucao(MemTable& t)
{
    QList<DescontoDevolucaoVenda> r;
    const DataSet::ControlsDisabled parado(t);
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        DescontoDevolucaoVenda d;
        d.sequencia = t.fieldByName(QStringLiteral("SeqContasaReceber")).asInt64();
        d.parcela = t.fieldByName(QStringLiteral("NPARCELA")).asInteger();
        d.obs = t.fieldByName(QStringLiteral("obs")).asString();
        d.valor = CentavosTabelasDevolucao(t.fieldByName(QStringLiteral("Descontar")).asFloat());
        d.meio = t.fieldByName(QStringLiteral("CdMpg")).asString();
        d.vencimento = t.fieldByName(QStringLiteral("dtvnc")).asDate();
        r << d;
    }
    t.moveTo(atual);
    return r;
}

// Both sides are whole centavos, so they are compared exactly and need no tolerance: discounts of
// 100,00 and 50,00 add up as 10000 + 5000 = 15000 and agree with products of 150,00.
bool TotaisDevolucaoBatem(MemTable& itens, MemTable& titulos)
{
    Centavos total = 0;
    for (const DescontoDevolucaoVenda& d : DescontosDaTabelaDevolucao(titulos))
        total += d.valor;
    return total == TotalDevolucaoVenda(ItensDaTabelaDevolucao(itens));
}

bool ExcluiItensSelecionadosDevolucao(QTableView* grade, MemTable& t)
{
    if (t.isEmpty()) {
        AvisoTabelasDevolucao(QStringLiteral("Arquivo vazio."));
        return false;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja excluir os produtos selecionados ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return false;
    // The grid's row numbers are used directly as table positions, so the model has to show the
    // rows in the table's order. Without a grid or a selection model the list stays empty and the
    // current row is used.
    QList<int> linhas;
    if (grade && grade->selectionModel()) {
        for (const QModelIndex& i : grade->selectionModel()->selectedRows())
            linhas << i.row();
    }
    if (linhas.size() < 2)
        linhas = {t.recNo()};
    // Highest row first, because a removal shifts the rows below it up. With rows 2 and 5
    // selected, removing 2 first would turn 5 into 4 and the second removal would hit another
    // item.
    std::sort(linhas.begin(), linhas.end(), std::greater<int>());
    for (int linha : linhas) {
        if (t.moveTo(linha))
            t.remove();
    }
    t.first();
    return true;
}

bool ConfereTransportadorDevolucao(QLineEdit* edit, QLabel* rotulo)
{
    const QString transportador = edit->text().trimmed();
    if (transportador.isEmpty()) {
        rotulo->clear();
        return true;
    }
    bool ok = false;
    // Text that is not a number leaves `ok` false and skips the query; it then ends as a code not
    // found, the same as when there is no data module.
    const qint64 codigo = transportador.toLongLong(&ok);
    const QVariantMap r = ok && DmQuiroval
                              ? BuscaLinha(DmQuiroval->DbQuiroval,
                                           QStringLiteral("select RAZAO from FORNEC where CDFRN = :CDFRN and TIPO = 'T'"),
                                           {{QStringLiteral("CDFRN"), codigo}})
                              : QVariantMap();
    // Set before the result is tested: an empty result gives empty text, so a failed search also
    // wipes the name of the previous carrier. The typed code stays in the field to be corrected.
    rotulo->setText(dbvalue::toString(r.value(QStringLiteral("RAZAO"))).trimmed());
    if (r.isEmpty()) {
        AvisoTabelasDevolucao(QStringLiteral("O código do transportador não foi encontrado."));
        edit->setFocus();
        return false;
    }
    return true;
}

bool ConfereCfopDevolucao(QLineEdit* edit, QLabel* rotulo, void (*aviso)(const QString&))
{
    const QString cfop = edit->text().trimmed();
    if (cfop.isEmpty()) {
        rotulo->clear();
        return true;
    }
    const QVariantMap r = DmQuiroval ? BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select DESCROP from OPFISCAL where CFOP = :CFOP"),
                                                  {{QStringLiteral("CFOP"), cfop}})
                                     : QVariantMap();
    if (r.isEmpty()) {
        QApplication::beep();
        (aviso ? aviso : AvisoTabelasDevolucao)(OperacaoNaoCadastrada());
        // With the field emptied, the next check takes the early return above, so the user can
        // move on without a CFOP instead of being told again.
        edit->clear();
        rotulo->clear();
        edit->setFocus();
        return false;
    }
    rotulo->setText(dbvalue::toString(r.value(QStringLiteral("DESCROP"))).trimmed());
    return true;
}

void BuscaTransportadorDevolucaoVenda(QLineEdit* destino, QLabel* rotulo)
{
    BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Transportadores, ColunasBuscaFornec::Razao);
    b.titulo = QStringLiteral("Transportador");
    AbreBusca(b, destino, rotulo);
}

void BuscaCfopDevolucaoVenda(QLineEdit* destino, QLabel* rotulo)
{
    AbreBusca(BuscaCfop(CfopsBusca::Saidas), destino, rotulo);
}

void ReabreListaDevolucao(Query* lista, int numero)
{
    if (!lista)
        return;
    try {
        // The query has to run again before the search, since the result already open does not
        // hold a return that was just inserted.
        lista->close();
        lista->open();
        if (numero > 0)
            lista->locate(QStringLiteral("NBOLETO"), numero);
    } catch (const std::exception&) {
        // The list shows what it can; the return is saved.
    }
}

// Both pointers are handed back through the references. The box and the button are not tied
// together here: the button starts off to match the unticked box, and the editor enables it from
// the box's state.
QGroupBox* CriaCreditoDevolucaoVenda(QWidget* pai, QCheckBox*& desconta, QPushButton*& titulos)
{
    auto* credito = new QGroupBox(QStringLiteral("Tipo de Crédito"), pai);
    credito->setObjectName(QStringLiteral("GpCredito"));
    auto* linha = new QHBoxLayout(credito);
    desconta = new QCheckBox(QStringLiteral("Desconta titulo do contas a receber"), credito);
    desconta->setObjectName(QStringLiteral("ChkDesconta"));
    titulos = new QPushButton(QStringLiteral("Títulos"), credito);
    titulos->setObjectName(QStringLiteral("BtnTitulos"));
    titulos->setEnabled(false);
    titulos->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(desconta);
    linha->addWidget(titulos);
    return credito;
}

QTableView* CriaGradeDevolucaoVenda(QWidget* pai, MemTable* itens, const QRect& geometria, const QStringList& colunas,
                                    const QStringList& titulos, DataSetModel*& modelo)
{
    auto* grade = new QTableView(pai);
    grade->setObjectName(QStringLiteral("Dbg_Grid"));
    grade->setGeometry(geometria);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The model belongs to `pai`, not to the grid, so it is released with the editor's widget.
    modelo = new DataSetModel(itens, pai);
    modelo->setColumns(colunas, titulos);
    // Answers the text colour and gives an invalid QVariant for every other role, so this rule
    // sets nothing else.
    modelo->setRoleRule([](int, int papel) -> QVariant {
        if (papel == Qt::ForegroundRole)
            return QBrush(QColor(0, 0, 128));
        return {};
    });
    modelo->bindView(grade);
    return grade;
}

QLabel* CriaTotalDevolucaoVenda(QWidget* pai, int x, int y)
{
    auto* rotulo = new QLabel(QStringLiteral("Total a Descontar (R$)"), pai);
    rotulo->setGeometry(x, y, 160, 22);
    QLabel* total = CriaRotuloTela(pai, "LblTotal", 120);
    total->setGeometry(x + 170, y, 130, 22);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // AbreTitulosDevolucaoVenda compares this label's text with "0,00", so the starting text has
    // to be written exactly like a formatted zero.
    total->setText(QStringLiteral("0,00"));
    return total;
}

void AbreTitulosDevolucaoVenda(QWidget* pai, const QLabel* total, QCheckBox* desconta)
{
    const QString texto = total->text().trimmed();
    // The test is on the text shown, not on an amount, so whatever writes the total must keep the
    // comma and two decimals for a zero to be recognised.
    if (texto.isEmpty() || texto == QLatin1String("0,00")) {
        AvisoTabelasDevolucao(QStringLiteral("O valor a descontar não pode ser zero."));
        desconta->setChecked(false);
        return;
    }
    auto* f = Frm_ConsultaDevTitulosVendas = new TFrm_ConsultaDevTitulosVendas(pai);
    // The window may be destroyed while it runs modally. The QPointer turns null in that case and
    // deleting null does nothing; otherwise the window is released here.
    QPointer<TFrm_ConsultaDevTitulosVendas> guarda(f);
    ui::modal(f);
    delete guarda.data();
}

bool DataDevolucaoAceita(QDateEdit* data)
{
    // Today is accepted. The comparison uses this workstation's clock.
    if (data->date() <= QDate::currentDate())
        return true;
    AvisoSimples(QStringLiteral("A data da devolução não pode ser maior do que a data do sistema."));
    data->setFocus();
    return false;
}

bool DevolucaoProntaParaGravar(const QCheckBox* desconta, MemTable& itens, MemTable& titulos, QLineEdit* chave,
                               const QString& semChave, const std::function<bool()>& confere, QDateEdit* data)
{
    if (desconta->isChecked() && titulos.isEmpty()) {
        AvisoTabelasDevolucao(QStringLiteral("Você marcou desconto de titulos e não informou nenhum."));
        return false;
    }
    const bool semChaveDigitada = chave->text().trimmed().isEmpty();
    // One branch serves two refusals: a missing key is told before an empty item table when both
    // apply, and both put the focus on the key field.
    if (semChaveDigitada || itens.isEmpty()) {
        AvisoTabelasDevolucao(semChaveDigitada ? semChave : QStringLiteral("A devolução está sem produtos."));
        chave->setFocus();
        return false;
    }
    // `confere` runs before the date check, and a refusal there stops the chain, so the user gets
    // one message at a time.
    return confere() && DataDevolucaoAceita(data);
}

bool ConfirmaGravacaoDevolucao(bool descontaTitulos, MemTable& itens, MemTable& titulos)
{
    if (!AvisoUsuario(QStringLiteral("Confirma a gravação ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return false;
    // The second question is reached just when discounts are in use and the totals differ; without
    // discounts the totals are not even computed.
    return !descontaTitulos || TotaisDevolucaoBatem(itens, titulos)
        || AvisoUsuario(QStringLiteral("O total dos produtos não está igual ao total dos títulos. Deseja gravar assim mesmo ?"),
                        QStringLiteral("SN"), QStringLiteral("P"));
}
