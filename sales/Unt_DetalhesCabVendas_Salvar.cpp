// The sale header's save: its checks, the header row, the posting of a new sale or the finance
// rewrite of a stored one, one commit; and the load of a stored sale's items and instalments.
#include "sales/Unt_DetalhesCabVendas.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/Parametros.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "sales/FICHAVND1.h"
#include "sales/LancamentoVenda.h"
#include "sales/RegrasVendas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <QScopeGuard>

#include <algorithm>

namespace {

// Moves a sale between its widgets and the CABVENDAS row, and decides whether and how it may be
// written. One declared field list serves both directions, with a setter for loading and a getter
// for saving on each column. Saving starts in SalvarClick and passes through the overrides that
// check, confirm, write and tidy up. The write gathers the widgets and the two in-memory tables
// into one VendaLancada for the posting rules. TemParcelaQuitada steers the check, the
// confirmation and the write alike, so the three must agree on it; gravada_ lets a save be
// recognised after a lost connection.
const QString kOkSalvarVenda = QStringLiteral("OK");
const QString kInformaSalvarVenda = QStringLiteral("I");

void AvisoSalvarVenda(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::Information);
}

// Empty when there is no main window. The load's queries, the posted sale and the key of the row
// kept for recognition all take the shop from here, so they cannot disagree.
QString LojaSalvarVenda()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString UsuarioSalvarVenda()
{
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

// An integer column's value typed in an edit; null when blank or no number.
QVariant InteiroSalvarVenda(const QString& texto)
{
    // The whole trimmed text must be a number: " 15 " gives 15 and "0" gives 0, while "12,15"
    // fails and gives null. That is why a list of orders is cut to its first entry before it comes
    // here.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// A masked date edit "99/99/9999": more than its empty mask.
bool DataPreenchidaVenda(const QString& texto)
{
    // The slashes are removed from a copy, leaving the edit's text as it was. "  /  /    " leaves
    // blanks and counts as empty; "05/  /    " leaves "05", counts as filled, and so goes on to
    // the validity test in ConfereDocumento.
    return !QString(texto).remove(u'/').trimmed().isEmpty();
}

// The first order of a list "12,15,20".
QString PrimeiroPedidoVenda(const QString& pedidos)
{
    // Empty parts are dropped, so ",12,15" gives "12", and value(0) turns an empty list into an
    // empty string instead of an out-of-range access.
    return pedidos.split(QLatin1Char(','), Qt::SkipEmptyParts).value(0).trimmed();
}

QString TextoDaColunaVenda(const QVariant& v)
{
    return v.isNull() ? QString() : dbvalue::toString(v);
}

} // namespace

// Must run after the combo boxes have their items, because CodigosDaLista reads them here, once,
// while the list is built. The lambdas without a column-specific rule only choose the form in
// which a widget's text is converted; a CampoProprioTela brings its own setter and getter.
void TFrm_DetalhesCabVendas::DeclaraCamposCabecalho()
{
    auto inteiro = [](QLineEdit* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Inteiro}; };
    auto texto = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Texto}; };
    auto aparado = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Aparado}; };
    auto dinheiro = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Valor}; };
    // The weights in kilos, to the gram.
    auto peso = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Valor, 3}; };
    auto data = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Data}; };
    QList<CampoTela> c = {
        // Where orders are chosen (the edit hidden), the first chosen order.
        CampoProprioTela(
            Edt_pedido2, "NPEDIDO", [this](const QVariant& v) { Edt_pedido2->setText(TextoDaColunaVenda(v)); },
            [this]() -> QVariant {
                // With the edit empty and "12,15,20" in the label, 12 is stored in NPEDIDO while
                // PEDIDOS keeps the whole list. ConfereDocumento repeats this fallback when it
                // demands an order number, so a change to one belongs in the other.
                QString pedido = Edt_pedido2->text().trimmed();
                if (pedido.isEmpty() && ParametrosDaLojaAtual().mostraPedidos)
                    pedido = PrimeiroPedidoVenda(LblPedidos->text());
                return InteiroSalvarVenda(pedido);
            }),
        CampoProprioTela(
            LblPedidos, "PEDIDOS", [this](const QVariant& v) { LblPedidos->setText(TextoDaColunaVenda(v)); },
            [this]() -> QVariant { return LblPedidos->text().trimmed(); }),
        aparado(Edt_CdCom, "CDCOM"),
        aparado(Edt_CdGer, "CDGER"),
        aparado(Edt_CdInst, "CDINST"),
        inteiro(Edt_CdFrn, "CDFRN"),
        aparado(Edt_CdMpg, "CDMPG"),
        CampoProprioTela(
            Dtp_Venda, "DTVND",
            [this](const QVariant& v) {
                // A date edit has no blank state, so a null DTVND leaves the date it already
                // shows.
                if (!v.isNull())
                    Dtp_Venda->setDate(dbvalue::toDate(v));
            },
            [this]() -> QVariant { return Dtp_Venda->date(); }),
        data(Dt_Saida, "DTSAIDA"),
        // An exit time of blanks shows empty.
        CampoProprioTela(
            Edt_Horasaida, "HORASAIDA",
            [this](const QVariant& v) {
                const QString hora = TextoDaColunaVenda(v);
                // Only the first two characters decide: an hour of blanks empties the edit even if
                // minutes follow. On the way back at most four characters are stored.
                Edt_Horasaida->setText(hora.left(2).trimmed().isEmpty() ? QString() : hora);
            },
            [this]() -> QVariant { return Edt_Horasaida->text().left(4); }),
    };
    static const char* const kPrazos[] = {"PRAZO1", "PRAZO2", "PRAZO3", "PRAZO4",  "PRAZO5",  "PRAZO6",
                                          "PRAZO7", "PRAZO8", "PRAZO9", "PRAZO10", "PRAZO11", "PRAZO12"};
    // The position ties edit to column: Edt_prazo[0] goes to PRAZO1 and Edt_prazo[11] to PRAZO12.
    // The names, the bound of 12 and the array of edits have to change together.
    for (int i = 0; i < 12; ++i)
        c << inteiro(Edt_prazo[i], kPrazos[i]);
    c << QList<CampoTela>{
        dinheiro(Edt_Valor, "SUBTOTAL"),
        dinheiro(Edt_Desconto, "DESCACRES"),
        CampoProprioTela(
            LblTotalNota, "TOTBOLETO",
            [this](const QVariant& v) { LblTotalNota->setText(FormataValorVenda(dbvalue::toDecimal(v, 2))); },
            [this]() -> QVariant {
                // Text that cannot be read as a value is stored as zero. DadosDaVenda and the
                // credit check parse this same label in the same way, so the stored total, the
                // posted total and the one judged against the limit are equal.
                return QVariant::fromValue(ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0)));
            }),
        // The percentage steers the money discount; the sale stores 0.
        CampoProprioTela(
            Edt_PercDesconto, "PERCDESCONTO",
            [this](const QVariant& v) { Edt_PercDesconto->setValue(v.isNull() ? 0.0 : dbvalue::toDouble(v)); },
            []() -> QVariant { return 0; }),
        dinheiro(Edt_DescProd, "DESCPROD"),
        dinheiro(Edt_Strib, "STRIB"),
        dinheiro(Edt_Frete, "FRETE"),
        dinheiro(Edt_PercComis, "PERCCOMIS"),
        dinheiro(Edt_ValIcms, "VALICMS"),
        dinheiro(Edt_BaseIcms, "BASEICMS"),
        dinheiro(Edt_baseIcmsSubst, "BASESUBST"),
        dinheiro(Edt_ValSeguro, "VALSEGURO"),
        dinheiro(Edt_ValOutrasDesp, "OUTRASDESP"),
        dinheiro(edt_ValIpi, "IPI"),
        peso(Edt_Pbruto, "PBRUTO"),
        peso(Edt_Pliquido, "PLIQUIDO"),
        CampoTela{Edt_Icms, "ICMS", FormaCampo::Taxa},
        CampoEscolhaTela(CbxFrete2, "TPFRETE2", CodigosDaLista(CbxFrete2)),
        // "CIF", "FOB", "Nenhum".
        CampoEscolhaTela(RgFretePorConta, "CONTAFRETE", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}),
        CampoEscolhaTela(CbFormadePagamento, "TIPO", CodigosDaLista(CbFormadePagamento)),
        // "Sim", "Não".
        CampoEscolhaTela(RgInativaProduto, "INATIVAPRODUTOS", {QStringLiteral("0"), QStringLiteral("1")}),
        aparado(Edt_CfOp1, "CFOP"),
        aparado(edt_cdloja3, "CDLOJA3"),
        aparado(Edt_Transportador, "CDTRANSPORTADOR"),
        aparado(Edt_ChvNfe, "CHV_NFE"),
        aparado(Edt_SitNfe, "SITNFE"),
        aparado(Edt_Duplicata, "DUPLICATA"),
        aparado(Edt_PedTalao, "NPEDTALAO"),
        inteiro(LblNotaFiscal, "NF"),
    };
    static const char* const kDuplicatas[4][3] = {
        {"NF1", "VALOR1", "DATA1"}, {"NF2", "VALOR2", "DATA2"}, {"NF3", "VALOR3", "DATA3"}, {"NF4", "VALOR4", "DATA4"}};
    // Each row yields number, value and date for one duplicate; i = 2 binds Edt_Nf[2],
    // Edt_ValorDup[2] and Edt_Data[2] to NF3, VALOR3 and DATA3.
    for (int i = 0; i < 4; ++i)
        c << aparado(Edt_Nf[i], kDuplicatas[i][0]) << dinheiro(Edt_ValorDup[i], kDuplicatas[i][1])
          << data(Edt_Data[i], kDuplicatas[i][2]);
    c << QList<CampoTela>{
        inteiro(edt_QtdeVolume, "QTDE"),
        aparado(edt_EspecieVolume, "ESPECIE"),
        aparado(edt_MarcaVolume, "EMBALAGEMMARCA"),
        aparado(edt_NumeroVolume, "EMBALAGEMNUMERACAO"),
        // The two note windows, made when first needed.
        CampoProprioTela(
            nullptr, "OBS",
            [](const QVariant& v) {
                // The setter makes the windows before using the pointer. The getter does not make
                // them: a window never created simply yields empty text, so saving does not open
                // anything.
                GaranteFichasVenda();
                Frm_fichaVnd1->DefineTexto(TextoDaColunaVenda(v));
            },
            []() -> QVariant { return Frm_fichaVnd1 ? Frm_fichaVnd1->Texto() : QString(); }),
        CampoProprioTela(
            nullptr, "ACOMPANHAMENTO",
            [](const QVariant& v) {
                GaranteFichasVenda();
                Frm_fichaVenda->DefineTexto(TextoDaColunaVenda(v));
            },
            []() -> QVariant { return Frm_fichaVenda ? Frm_fichaVenda->Texto() : QString(); }),
        texto(Edt_Obs1, "OBS1"),
        texto(Edt_Obs2, "OBS2"),
        texto(Edt_Obs3, "OBS3"),
        texto(Edt_Obs4, "OBS4"),
        CampoTela{MemoFisco, "OBS5", FormaCampo::Observacao},
        aparado(Edt_Contato, "CONTATO"),
        aparado(Edt_PedidoCliente, "PEDIDOCLIENTE"),
        aparado(Edt_Obss1, "OBSS1"),
    };
    // These three columns identify the row and are therefore absent from the field list.
    // GravaDocumento uses the same three, in the same order, as the key of the row it remembers.
    // The list is moved, so c must not be used afterwards.
    DeclaraCabecalho(this, QStringLiteral("CABVENDAS"), {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO")},
                     std::move(c));
}

// The stored code is the first character of each item's text, in list order. Rewording an item so
// that it begins differently changes what is written to the database, and two items with the same
// first character would share a code.
QStringList TFrm_DetalhesCabVendas::CodigosDaLista(const QComboBox* lista)
{
    QStringList codigos;
    for (int i = 0; i < lista->count(); ++i)
        codigos << lista->itemText(i).left(1);
    return codigos;
}

// Takes a snapshot of the screen for the posting rules, without writing anything. The header
// values, the values read earlier and the progress callback are not set here; GravaDocumento adds
// them. Both tables are walked from first to last and then put back on the row where the user had
// them.
VendaLancada TFrm_DetalhesCabVendas::DadosDaVenda() const
{
    VendaLancada v;
    v.loja = LojaSalvarVenda();
    v.numero = NumeroBoleto();
    v.data = Dtp_Venda->date();
    v.cliente = Edt_cliente->text().trimmed().toInt();
    v.representante = Edt_CdCom->text().trimmed();
    v.notaFiscal = LblNotaFiscal->text().trimmed();
    v.numeroNfe = lblnfe->text().trimmed();
    v.duplicata = Edt_Duplicata->text().trimmed();
    v.talao = Edt_PedTalao->text().trimmed();
    v.frete = Edt_Frete->text().trimmed();
    v.dePedidos = !LblPedidos->text().trimmed().isEmpty();
    v.comNumeroPedido = !Edt_pedido2->text().trimmed().isEmpty();
    // The first option means that stock moves. ConfereDocumento tests the same index before
    // comparing quantities with availability, so the stock check applies exactly to the sales
    // flagged here.
    v.movimentaEstoque = rg1->ItemIndex() == 0;
    // The first option counts as true here, while the field list gives that option the code "0".
    // In the INATIVAPRODUTOS column, then, "0" stands for yes and "1" for no.
    v.inativaProdutos = RgInativaProduto->ItemIndex() == 0;
    v.gerarFinanceiro = ParametrosDaLojaAtual().gerarFinanceiro == QLatin1String("V");
    v.usuario = UsuarioSalvarVenda();
    // Taken once and carried in the sale: GravaDocumento later keeps this very moment as the stamp
    // by which the row is recognised. Reading the clock a second time would give a value that does
    // not match.
    v.momento = QDateTime::currentDateTime();
    v.totalNota = ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0)).units();

    MemTable& itens = *ClientDataSetProdutos;
    const int atual = itens.recNo();
    {
        // Keeps the grid from following the cursor through the walk. The position is restored
        // inside the same block, so the controls wake up only when the table is back on its row.
        const DataSet::ControlsDisabled percurso(itens);
        for (itens.first(); !itens.eof(); itens.next()) {
            auto texto = [&](const char* c) { return itens.fieldByName(QLatin1String(c)).asString().trimmed(); };
            auto numero = [&](const char* c) { return itens.fieldByName(QLatin1String(c)).asFloat(); };
            ItemVendaLancado i;
            i.item = itens.fieldByName(QStringLiteral("ITEM")).asInteger();
            i.produto = texto("cdmrc");
            // The colour is taken as it stands, without the trimming that texto() applies to the
            // other text columns.
            i.cor = itens.fieldByName(QStringLiteral("Cor")).asString();
            i.loja = texto("CDLOJA");
            i.pedido = itens.fieldByName(QStringLiteral("NPEDIDO")).asInteger();
            i.quantidade = numero("QUANTIDADE");
            i.preco = numero("PRUNIT");
            i.desconto = numero("DESCONTO");
            i.frete = numero("frete");
            i.comissao = numero("COMISSAOPRODVENDA");
            const Field& icms = itens.fieldByName(QStringLiteral("ICMS"));
            // Null is passed on as null, so the posting can tell an item without a rate from one
            // with a rate of 0. The cheque type of an instalment is treated the same way below.
            i.icms = icms.isNull() ? QVariant() : QVariant(icms.asFloat());
            i.cfop = texto("CFOP");
            i.lote = texto("LOTE");
            i.unidade = texto("cdund");
            i.xped = texto("XPED");
            i.nitemped = texto("NITEMPED");
            // A blank operation type leaves the default that ItemVendaLancado starts with; the
            // same goes for TBOLETO just after it. Assigning the blank would overwrite that
            // default.
            if (!texto("TIPOOPER").isEmpty())
                i.tipoOper = texto("TIPOOPER");
            if (!texto("TBOLETO").isEmpty())
                i.tboleto = texto("TBOLETO");
            v.itens.append(i);
        }
        if (atual >= 0)
            itens.moveTo(atual);
    }

    MemTable& parcelas = *ClientDataSetParcelas;
    const int parcelaAtual = parcelas.recNo();
    {
        const DataSet::ControlsDisabled percurso(parcelas);
        for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
            auto texto = [&](const char* c) { return parcelas.fieldByName(QLatin1String(c)).asString().trimmed(); };
            ParcelaVendaLancada p;
            p.parcela = parcelas.fieldByName(QStringLiteral("NPARCELA")).asInteger();
            p.loja = texto("CDLOJA");
            p.vencimento = parcelas.fieldByName(QStringLiteral("DTVENC")).asDate();
            // Rounded to a two-place decimal before its units are taken, so instalments and the
            // note total travel as exact amounts and not as floating-point numbers.
            p.valor = dbvalue::toDecimal(parcelas.fieldByName(QStringLiteral("VALOR")).value(), 2).units();
            p.meio = texto("CDMPG");
            p.conta = parcelas.fieldByName(QStringLiteral("CODCONTA")).asInteger();
            p.historico = texto("HISTORICO");
            p.documento = texto("NDOCUM");
            const Field& cheque = parcelas.fieldByName(QStringLiteral("TIPOCHEQUE"));
            p.tipoCheque = cheque.isNull() ? QVariant() : QVariant(cheque.asInteger());
            p.duplicata = texto("DUPLICATA");
            v.parcelas.append(p);
        }
        if (parcelaAtual >= 0)
            parcelas.moveTo(parcelaAtual);
    }
    return v;
}

// Fills the two in-memory tables that DadosDaVenda reads at save time. ProximoItem restarts at 1
// and grows by one for each item loaded: three items leave it at 4. Without the data module it
// stops there, and the tables keep their rows.
void TFrm_DetalhesCabVendas::CarregaTemporarios()
{
    ProximoItem = 1;
    if (!DmQuiroval)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    MemTable& itens = *ClientDataSetProdutos;
    MemTable& parcelas = *ClientDataSetParcelas;
    // Both tables are emptied before reading, since the loops only append; a second load would
    // otherwise double the rows.
    itens.emptyTable();
    parcelas.emptyTable();
    const QString loja = LojaSalvarVenda();
    const int numero = NumeroBoleto();

    Query q(db);
    // The joins are inner ones: an item is loaded only if its product exists in MERCAD and its
    // shop in LOJA. Rows of the same number with another TIPOOPER are left out.
    q.setSql(QStringLiteral(
        "select V.*, M.DESCRMERC from MERCVENDAS V join MERCAD M on M.CDMRC = V.CDMRC join LOJA L on L.CDLOJA = V.CDLOJA "
        "where V.NBOLETO = :NBOLETO and V.CDLOJA = :CDLOJA and V.TIPOOPER = 'V' order by V.ITEM"));
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    {
        const DataSet::ControlsDisabled carga(itens);
        for (q.open(); !q.eof(); q.next()) {
            itens.append();
            auto copia = [&](const char* de, const char* para) {
                itens.fieldByName(QLatin1String(para)) = q.fieldByName(QLatin1String(de)).value();
            };
            // Values are copied raw, without conversion to text or number. The marks and
            // availability that ConfereDocumento examines are not loaded, as it looks at them only
            // for a new sale.
            for (const char* c : {"ITEM", "DESCRMERC", "LOTE", "NBOLETO", "CDLOJA", "NPEDIDO", "QUANTIDADE", "DESCONTO",
                                  "PRUNIT", "COMISSAOPRODVENDA", "TIPOOPER", "TBOLETO", "CFOP", "ICMS", "XPED", "NITEMPED"})
                copia(c, c);
            // These two are copied apart because the in-memory table spells them differently from
            // the query.
            copia("CDMRC", "cdmrc");
            copia("COR", "Cor");
            itens.post();
            ++ProximoItem;
        }
        q.close();
    }

    // The same query object is used again, so it is closed first and both parameters are set anew
    // for the new statement.
    q.setSql(QStringLiteral(
        "select P.* from PARCVENDAS P join LOJA L on L.CDLOJA = P.CDLOJA "
        "where P.CDLOJA = :CDLOJA and P.NBOLETO = :NBOLETO order by P.NPARCELA"));
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    {
        const DataSet::ControlsDisabled carga(parcelas);
        for (q.open(); !q.eof(); q.next()) {
            parcelas.append();
            for (const char* c : {"DTITULO", "CDLOJA", "DUPLICATA", "NBOLETO", "NPARCELA", "CDMPG", "HISTORICO", "DTVENC",
                                  "VALOR", "CODCONTA", "TIPOCHEQUE", "NDOCUM"})
                parcelas.fieldByName(QLatin1String(c)) = q.fieldByName(QLatin1String(c)).value();
            parcelas.post();
        }
        q.close();
    }
    parcelas.first();
    // The products total of the rows loaded; the table stands on the last item, as after the load.
    TotalizaProdutos();
    itens.last();
}

void TFrm_DetalhesCabVendas::SalvarClick()
{
    SalvaDocumento();
}

// Returns true when the save may go on and stops at the first failed check, so the clerk sees one
// refusal at a time. It is not a pure test: it changes the current tab, moves the items cursor,
// enables widgets and clears a wrong duplicate date. Checks that need the database come last,
// after those the screen alone can answer.
bool TFrm_DetalhesCabVendas::ConfereDocumento()
{
    // A disabled widget cannot take the focus, so it is enabled first.
    auto foca = [](QWidget* w) {
        w->setEnabled(true);
        w->setFocus();
    };
    // 1-3: the CFOP, the weights, the package warnings.
    if (Edt_CfOp1->text().trimmed().isEmpty()) {
        AvisoSalvarVenda(QStringLiteral("Entre com o CFOP."));
        foca(Edt_CfOp1);
        return false;
    }
    if (Edt_Pbruto->Value() <= 0) {
        // The clerk is told what to type and where: the weights stay the clerk's to give.
        AvisoSalvarVenda(QStringLiteral("Peso bruto tem que ser maior do que zero.\rInforme o peso da mercadoria com a "
                                        "embalagem, em quilos, no campo \"Peso Bruto\" da aba \"Dados da venda\"."));
        foca(Edt_Pbruto);
        return false;
    }
    if (Edt_Pliquido->Value() <= 0) {
        AvisoSalvarVenda(QStringLiteral("Peso líquido tem que ser maior do que zero.\rInforme o peso da mercadoria sem a "
                                        "embalagem, em quilos, no campo \"Peso Líquido\" da aba \"Dados da venda\"."));
        foca(Edt_Pliquido);
        return false;
    }
    const std::pair<QLineEdit*, const char*> pacotes[] = {
        {Edt_Transportador, "O campo TRANSPORTADOR está em branco."},
        {edt_QtdeVolume, "O campo QTDE. Volumes está em branco."},
        {edt_EspecieVolume, "O campo ESPECIE está em branco."},
        {edt_MarcaVolume, "O campo MARCA está em branco."},
        {edt_NumeroVolume, "O campo NUMERAÇÃO está em branco."},
    };
    // They stop nothing: one box for all of them, and only for a blank the clerk was not told yet.
    QStringList emBranco;
    for (const auto& [edit, aviso] : pacotes)
        if (edit->text().trimmed().isEmpty())
            emBranco << QString::fromUtf8(aviso);
    // If the carrier was already reported and the brand is now blank too, the box appears again
    // and lists both. Saving once more with the same blanks shows nothing.
    if (std::any_of(emBranco.cbegin(), emBranco.cend(), [this](const QString& a) { return !avisosPacoteVistos_.contains(a); })) {
        AvisoSalvarVenda(emBranco.join(QLatin1Char('\r')));
        avisosPacoteVistos_ << emBranco;
    }
    // 4: instalments.
    if (ClientDataSetParcelas->isEmpty()) {
        AvisoSalvarVenda(QStringLiteral("Entre em vencimentos para salvar esta venda."));
        foca(Edt_prazo[0]);
        return false;
    }
    // 5: the order number; where orders are chosen (the edit hidden), the first chosen order.
    PageControl1->setCurrentWidget(TabDados);
    QString pedido = Edt_pedido2->text().trimmed();
    const bool escolhePedidos = ParametrosDaLojaAtual().mostraPedidos;
    if (pedido.isEmpty() && escolhePedidos)
        pedido = PrimeiroPedidoVenda(LblPedidos->text());
    if (pedido.isEmpty()) {
        AvisoSalvarVenda(QStringLiteral("Obrigatório número Pedido de Venda."));
        // A hidden edit cannot take the focus, so for a new sale with chosen orders it goes to the
        // client instead.
        foca(escolhePedidos && Inclusao() ? static_cast<QWidget*>(Edt_cliente) : Edt_pedido2);
        return false;
    }
    // 6: the items of a new sale.
    if (Inclusao()) {
        MemTable& t = *ClientDataSetProdutos;
        bool algumMarcado = false;
        bool algumSemMarca = false;
        for (t.first(); !t.eof(); t.next()) {
            // Three cases: "X" is selected, blank is undecided, and any other mark is neither.
            // Marks X, N, X pass; X and blank are refused for the blank; N, N are refused because
            // nothing is selected. An empty table also ends in that last refusal.
            const QString marca = t.fieldByName(QStringLiteral("Selecionado")).asString();
            if (marca == QLatin1String("X"))
                algumMarcado = true;
            else if (marca.trimmed().isEmpty())
                algumSemMarca = true;
        }
        auto recusaItens = [&](const QString& texto) {
            t.first();
            AvisoSalvarVenda(texto);
            PageControl1->setCurrentWidget(TabProdutos);
            Dbg_Grid->setFocus();
        };
        if (!algumMarcado) {
            recusaItens(QStringLiteral("Nenhum produto do pedido foi selecionado."));
            return false;
        }
        if (algumSemMarca) {
            recusaItens(QStringLiteral("Ainda existem produtos não selecionados. Clique no botão SELECIONA"));
            return false;
        }
        if (rg1->ItemIndex() == 0) {
            for (t.first(); !t.eof(); t.next()) {
                const double pedida = t.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
                const double disponivel = t.fieldByName(QStringLiteral("Disponivel")).asFloat();
                // Equal quantities pass: 5 asked with 5 available is accepted, 5.5 with 5 is not.
                // The walk ends at the first item that falls short.
                if (disponivel < pedida) {
                    const QString texto = QStringLiteral("Referência ") + t.fieldByName(QStringLiteral("cdmrc")).asString()
                        + QStringLiteral("\nSolicitado = ") + br::formatFloat(QStringLiteral("0.####"), pedida)
                        + QStringLiteral("\nDisponivel = ") + br::formatFloat(QStringLiteral("0.####"), disponivel)
                        + QStringLiteral("\nsolicitado maior que disponível.");
                    // recusaItens sends the cursor to the first row, so the row number is kept
                    // beforehand and restored, leaving the grid on the item named in the message.
                    const int linha = t.recNo();
                    recusaItens(texto);
                    t.moveTo(linha);
                    return false;
                }
            }
        }
        t.first();
    }
    // 7: the sale date.
    if (Dtp_Venda->date() > QDate::currentDate()) {
        // Today is accepted; the comparison uses the date of the computer running the program.
        AvisoSalvarVenda(QStringLiteral("A data da venda não pode ser maior do que a data do sistema."));
        Dtp_Venda->setFocus();
        return false;
    }
    // 8: the duplicate dates.
    for (int i = 0; i < 4; ++i) {
        if (DataPreenchidaVenda(Edt_Data[i]->text()) && !EhData(Edt_Data[i]->text())) {
            AvisoUsuario(QStringLiteral("Data %1 incorreta.").arg(i + 1), kOkSalvarVenda, kInformaSalvarVenda);
            // The wrong date is cleared as well as refused, so the next attempt finds an empty
            // mask there, which passes.
            Edt_Data[i]->clear();
            return false;
        }
    }
    if (!DmQuiroval)
        return false;
    // 9: a stored sale with a received instalment saves its commission columns alone.
    if (!Inclusao() && TemParcelaQuitada)
        return true;
    // Only sales whose finance will be written reach this point. A sale with a received instalment
    // has already left with true, after passing the checks above but without being asked for
    // client, due dates, credit or representative.
    Transaction& transacao = DmQuiroval->IBTransactionQuiroval;
    const QString loja = LojaSalvarVenda();
    // 10-13: the client, the instalments' accounts and means, the credit limit, the representative.
    if (Edt_cliente->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("O cliente não foi informado."), kOkSalvarVenda, kInformaSalvarVenda);
        Edt_cliente->setFocus();
        return false;
    }
    if (!VerificaVencimentos())
        return false;
    const Decimal totalNota = ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0));
    {
        // What the client will owe: a change is judged without its own receivables, which it replaces.
        const VendaSubstituida substituida =
            Inclusao() ? VendaSubstituida{}
                       : VendaSubstituida{loja, NumeroBoleto(), OrigemFinanceira::Venda, TituloSemMarcaVenda()};
        QString limite;
        try {
            // An empty text means the limit holds; otherwise the text is the message to show. For
            // a stored sale raised from 300 to 350, the 300 is set aside and 350 is judged, not
            // 650.
            limite = LimiteDeCreditoExcedido(transacao, Edt_cliente->text().trimmed().toInt(), Dtp_Venda->date(),
                                             totalNota.units(), substituida);
        } catch (const std::exception& erro) {
            // A failure while reading the limit counts as a refusal: the transaction is undone and
            // nothing is saved on an unknown limit.
            DesfazTransacao(transacao, erro);
            return false;
        }
        if (!limite.isEmpty()) {
            AvisoUsuario(limite, kOkSalvarVenda, kInformaSalvarVenda);
            return false;
        }
    }
    if (Edt_CdCom->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o representante.\rUm representante novo se cadastra em ") +
                         CaminhoEntradaMenu(QStringLiteral("Representantes")) + QLatin1Char('.'),
                     kOkSalvarVenda, QStringLiteral("P"));
        BtnComis->setEnabled(true);
        foca(Edt_CdCom);
        return false;
    }
    return true;
}

bool TFrm_DetalhesCabVendas::ConfirmaGravacao()
{
    // This sale gets a notice and no question, and the first payment term is not demanded either,
    // because the terms are not going to be written.
    if (!Inclusao() && TemParcelaQuitada) {
        AvisoUsuario(QStringLiteral("Esta venda já tem parcela quitada por tanto só será gravado o percentual de comissão."),
                     kOkSalvarVenda, kInformaSalvarVenda);
        return true;
    }
    // 14-15: the confirmation and the first term.
    if (!EditorDocumento::ConfirmaGravacao())
        return false;
    if (Edt_prazo[0]->text().trimmed().isEmpty()) {
        QApplication::beep();
        AvisoSalvarVenda(QStringLiteral("Informe o primeiro prazo de pagamento."));
        Edt_prazo[0]->setFocus();
        return false;
    }
    return true;
}

// Writes inside the transaction it is given and returns the sale's number; it does not commit.
// Whatever a posting rule throws passes through to the caller, and gravada_ is then not renewed.
QVariant TFrm_DetalhesCabVendas::GravaDocumento(Transaction& transacao)
{
    // 16-21: the whole sale in one transaction, written by its posting rule; the number is the insert's own.
    VendaLancada venda = DadosDaVenda();
    venda.cabecalho = ValoresCabecalho();
    venda.lido = CabecalhoLido();
    // The same condition that let ConfereDocumento skip its last checks. If the two differed, a
    // full posting could run on a sale whose client and credit were never checked.
    const bool quitada = !Inclusao() && TemParcelaQuitada;
    int numero = venda.numero;
    if (quitada) {
        GravaVendaQuitada(transacao, venda);
    } else {
        venda.etapa = [this](const QString& texto) {
            LblStatus->setText(texto);
            LblStatus->show();
            // The posting keeps the event loop busy, so an ordinary update would not be painted
            // until the end; repaint() draws each step at once.
            LblStatus->repaint();
        };
        // Hides the status label on leaving this block, also when GravaVenda throws.
        const auto escondeStatus = qScopeGuard([this] { LblStatus->hide(); });
        numero = GravaVenda(transacao, venda);
    }
    // What only this save wrote: the stamp of the sale's row, or the commission columns a sale
    // with a received instalment keeps.
    LinhaCadastro gravada{QStringLiteral("CABVENDAS"),
                          {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO")},
                          {venda.loja, numero, QStringLiteral("V")},
                          false,
                          {}};
    if (quitada) {
        // Only the header values among the commission columns are kept for recognition. The others
        // may differ on screen without having been written, and comparing them would make a
        // finished save look undone.
        const QStringList colunas = ColunasDaVendaQuitada();
        for (const auto& c : venda.cabecalho)
            if (colunas.contains(c.first))
                gravada.valores << c;
    } else {
        // A number of zero or less marks a sale not yet stored, which gets the USUARIOCAD and
        // DATACAD stamp; a change gets USUARIOALT and DATAALT. The key above uses numero, which by
        // then holds the number returned by the insert.
        const bool nova = venda.numero <= 0;
        gravada.valores = {{nova ? QStringLiteral("USUARIOCAD") : QStringLiteral("USUARIOALT"), venda.usuario},
                           {nova ? QStringLiteral("DATACAD") : QStringLiteral("DATAALT"), venda.momento}};
    }
    // Set before the commit, which is the point: if the connection drops during it,
    // DocumentoJaGravado can look for this row and tell whether the commit took effect.
    gravada_ = std::move(gravada);
    return numero;
}

void TFrm_DetalhesCabVendas::AposGravar(const QVariant& documento)
{
    // Once the save is known to be complete the remembered row is dropped, so it cannot answer for
    // a later save.
    gravada_.reset();
    LblBoleto->setText(QString::number(documento.toInt()));
}

QString TFrm_DetalhesCabVendas::ColunaLocalizada() const
{
    return QStringLiteral("NBOLETO");
}

void TFrm_DetalhesCabVendas::FechaDocumento()
{
    // Set before close(), which runs the window's close handling at once and must already find the
    // flag.
    saindo_ = true;
    close();
}

bool TFrm_DetalhesCabVendas::DocumentoJaGravado(Transaction& transacao, const QVariant&)
{
    // Without a remembered row the answer is no, and the database is not asked. The document
    // number passed in is not needed, since the key in gravada_ already holds it.
    return gravada_ && LinhaJaGravada(transacao, *gravada_);
}

void TFrm_DetalhesCabVendas::AvisaDocumentoJaGravado(const QVariant& documento)
{
    AvisoUsuario(QStringLiteral("A venda %1 já está gravada: a gravação confirmada antes da queda da conexão foi feita "
                                "e nada foi gravado de novo.")
                     .arg(documento.toInt()),
                 kOkSalvarVenda, kInformaSalvarVenda);
}
