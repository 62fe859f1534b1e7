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
#include "core/RegistroLido.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "finance/CamposTitulo.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "sales/FICHAVND1.h"
#include "sales/LancamentoVenda.h"
#include "sales/LancamentoVendaAgencia.h"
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

#include <algorithm>

namespace {

const QString kOkSalvarVenda = QStringLiteral("OK");
const QString kInformaSalvarVenda = QStringLiteral("I");

void AvisoSalvarVenda(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::Information);
}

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
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// A rate typed in an edit, to its two decimals; null when blank or no number.
QVariant TaxaSalvarVenda(const QString& texto)
{
    const std::optional<double> v = texto.trimmed().isEmpty() ? std::nullopt : br::leTaxa(texto.trimmed());
    return v ? QVariant(*v) : QVariant();
}

// A masked date edit "99/99/9999": more than its empty mask.
bool DataPreenchidaVenda(const QString& texto)
{
    return !QString(texto).remove(u'/').trimmed().isEmpty();
}

QVariant DataSalvarVenda(const QString& texto)
{
    if (!DataPreenchidaVenda(texto))
        return QVariant();
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant DinheiroSalvarVenda(const TCurencyEdit* e)
{
    return QVariant::fromValue(ValorDoCampoVenda(e ? e->ValorExato(2) : std::nullopt));
}

// The first order of a list "12,15,20".
QString PrimeiroPedidoVenda(const QString& pedidos)
{
    return pedidos.split(QLatin1Char(','), Qt::SkipEmptyParts).value(0).trimmed();
}

// The columns of the header row the save writes, in the order of the header form.
using ColunasVenda = QList<QPair<QString, QVariant>>;

} // namespace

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
    v.movimentaEstoque = rg1->ItemIndex() == 0;
    v.inativaProdutos = RgInativaProduto->ItemIndex() == 0;
    v.gerarFinanceiro = ParametrosDaLojaAtual().gerarFinanceiro == QLatin1String("V");
    v.usuario = UsuarioSalvarVenda();
    v.momento = QDateTime::currentDateTime();
    v.totalNota = ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0)).units();

    MemTable& itens = *ClientDataSetProdutos;
    const int atual = itens.recNo();
    {
        const DataSet::ControlsDisabled percurso(itens);
        for (itens.first(); !itens.eof(); itens.next()) {
            auto texto = [&](const char* c) { return itens.fieldByName(QLatin1String(c)).asString().trimmed(); };
            auto numero = [&](const char* c) { return itens.fieldByName(QLatin1String(c)).asFloat(); };
            ItemVendaLancado i;
            i.item = itens.fieldByName(QStringLiteral("ITEM")).asInteger();
            i.produto = texto("cdmrc");
            i.cor = itens.fieldByName(QStringLiteral("Cor")).asString();
            i.loja = texto("CDLOJA");
            i.pedido = itens.fieldByName(QStringLiteral("NPEDIDO")).asInteger();
            i.quantidade = numero("QUANTIDADE");
            i.preco = numero("PRUNIT");
            i.desconto = numero("DESCONTO");
            i.frete = numero("frete");
            i.comissao = numero("COMISSAOPRODVENDA");
            const Field& icms = itens.fieldByName(QStringLiteral("ICMS"));
            i.icms = icms.isNull() ? QVariant() : QVariant(icms.asFloat());
            i.cfop = texto("CFOP");
            i.lote = texto("LOTE");
            i.unidade = texto("cdund");
            i.xped = texto("XPED");
            i.nitemped = texto("NITEMPED");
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

void TFrm_DetalhesCabVendas::CarregaTemporarios()
{
    ProximoItem = 1;
    if (!DmQuiroval)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    MemTable& itens = *ClientDataSetProdutos;
    MemTable& parcelas = *ClientDataSetParcelas;
    itens.emptyTable();
    parcelas.emptyTable();
    const QString loja = LojaSalvarVenda();
    const int numero = NumeroBoleto();

    Query q(db);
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
            for (const char* c : {"ITEM", "DESCRMERC", "LOTE", "NBOLETO", "CDLOJA", "NPEDIDO", "QUANTIDADE", "DESCONTO",
                                  "PRUNIT", "COMISSAOPRODVENDA", "TIPOOPER", "TBOLETO", "CFOP", "ICMS", "XPED", "NITEMPED"})
                copia(c, c);
            copia("CDMRC", "cdmrc");
            copia("COR", "Cor");
            itens.post();
            ++ProximoItem;
        }
        q.close();
    }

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
    auto foca = [](QWidget* w) {
        w->setEnabled(true);
        w->setFocus();
    };
    // 1-3: the CFOP, the weights, the package warnings.
    if (Edt_CfOp1->text().trimmed().isEmpty()) {
        AvisoSalvarVenda(QStringLiteral("Entre com o CFOP."));
        foca(Edt_CfOp1);
        return;
    }
    if (Edt_Pbruto->Value() <= 0) {
        AvisoSalvarVenda(QStringLiteral("Peso bruto tem que ser maior do que zero."));
        foca(Edt_Pbruto);
        return;
    }
    if (Edt_Pliquido->Value() <= 0) {
        AvisoSalvarVenda(QStringLiteral("Peso líquido tem que ser maior do que zero."));
        foca(Edt_Pliquido);
        return;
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
    if (std::any_of(emBranco.cbegin(), emBranco.cend(), [this](const QString& a) { return !avisosPacoteVistos_.contains(a); })) {
        AvisoSalvarVenda(emBranco.join(QLatin1Char('\r')));
        avisosPacoteVistos_ << emBranco;
    }
    // 4: instalments.
    if (ClientDataSetParcelas->isEmpty()) {
        AvisoSalvarVenda(QStringLiteral("Entre em vencimentos para salvar esta venda."));
        foca(Edt_prazo[0]);
        return;
    }
    // 5: the order number; where orders are chosen (the edit hidden), the first chosen order.
    PageControl1->setCurrentWidget(TabDados);
    QString pedido = Edt_pedido2->text().trimmed();
    const bool escolhePedidos = ParametrosDaLojaAtual().mostraPedidos;
    if (pedido.isEmpty() && escolhePedidos)
        pedido = PrimeiroPedidoVenda(LblPedidos->text());
    if (pedido.isEmpty()) {
        AvisoSalvarVenda(QStringLiteral("Obrigatório número Pedido de Venda."));
        foca(escolhePedidos && Inclusao() ? static_cast<QWidget*>(Edt_cliente) : Edt_pedido2);
        return;
    }
    // 6: the items of a new sale.
    if (Inclusao()) {
        MemTable& t = *ClientDataSetProdutos;
        bool algumMarcado = false;
        bool algumSemMarca = false;
        for (t.first(); !t.eof(); t.next()) {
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
            return;
        }
        if (algumSemMarca) {
            recusaItens(QStringLiteral("Ainda existem produtos não selecionados. Clique no botão SELECIONA"));
            return;
        }
        if (rg1->ItemIndex() == 0) {
            for (t.first(); !t.eof(); t.next()) {
                const double pedida = t.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
                const double disponivel = t.fieldByName(QStringLiteral("Disponivel")).asFloat();
                if (disponivel < pedida) {
                    const QString texto = QStringLiteral("Referência ") + t.fieldByName(QStringLiteral("cdmrc")).asString()
                        + QStringLiteral("\nSolicitado = ") + br::formatFloat(QStringLiteral("0.####"), pedida)
                        + QStringLiteral("\nDisponivel = ") + br::formatFloat(QStringLiteral("0.####"), disponivel)
                        + QStringLiteral("\nsolicitado maior que disponível.");
                    const int linha = t.recNo();
                    recusaItens(texto);
                    t.moveTo(linha);
                    return;
                }
            }
        }
        t.first();
    }
    // 7: the sale date.
    if (Dtp_Venda->date() > QDate::currentDate()) {
        AvisoSalvarVenda(QStringLiteral("A data da venda não pode ser maior do que a data do sistema."));
        Dtp_Venda->setFocus();
        return;
    }
    // 8: the duplicate dates.
    for (int i = 0; i < 4; ++i) {
        if (DataPreenchidaVenda(Edt_Data[i]->text()) && !EhData(Edt_Data[i]->text())) {
            AvisoUsuario(QStringLiteral("Data %1 incorreta.").arg(i + 1), kOkSalvarVenda, kInformaSalvarVenda);
            Edt_Data[i]->clear();
            return;
        }
    }
    if (!DmQuiroval)
        return;
    Transaction& transacao = DmQuiroval->IBTransactionQuiroval;
    Database& db = DmQuiroval->DbQuiroval;
    const QString loja = LojaSalvarVenda();

    auto reabreLista = [&](int numero) {
        Query* lista = DmQuiroval->Qr_CabVendas;
        if (!lista || lista->sql().join(QLatin1Char(' ')).trimmed().isEmpty())
            return;
        lista->close();
        lista->open();
        lista->locate(QStringLiteral("NBOLETO"), numero);
    };
    auto fecha = [&] {
        saindo_ = true;
        close();
    };

    // 9: a stored sale with a received instalment: the commission columns alone.
    if (!Inclusao() && TemParcelaQuitada) {
        AvisoUsuario(QStringLiteral("Esta venda já tem parcela quitada por tanto só será gravado o percentual de comissão."),
                     kOkSalvarVenda, kInformaSalvarVenda);
        try {
            const QStringList colunas{QStringLiteral("NF"), QStringLiteral("CDCOM"), QStringLiteral("CDINST"),
                                      QStringLiteral("SITNFE"), QStringLiteral("PERCCOMIS")};
            if (lido_)
                lido_->Confere(transacao, colunas);
            Query q(db, transacao);
            q.setSql(updateStatement(QStringLiteral("CABVENDAS"), colunas,
                                     {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO")}));
            q.setParam(QStringLiteral("NF"), InteiroSalvarVenda(LblNotaFiscal->text()));
            q.setParam(QStringLiteral("CDCOM"), Edt_CdCom->text().trimmed());
            q.setParam(QStringLiteral("CDINST"), Edt_CdInst->text().trimmed());
            q.setParam(QStringLiteral("SITNFE"), Edt_SitNfe->text().trimmed());
            q.setParam(QStringLiteral("PERCCOMIS"), DinheiroSalvarVenda(Edt_PercComis));
            q.setParam(QStringLiteral("OLD_CDLOJA"), loja);
            q.setParam(QStringLiteral("OLD_NBOLETO"), NumeroBoleto());
            q.setParam(QStringLiteral("OLD_TBOLETO"), QStringLiteral("V"));
            q.execSql();
        } catch (const std::exception& erro) {
            DesfazTransacao(transacao, erro);
            return;
        }
        if (!GravaTransacao(transacao))
            return;
        protegido([&] { reabreLista(NumeroBoleto()); });
        fecha();
        return;
    }
    // 10-13: the client, the instalments' accounts and means, the credit limit, the representative.
    if (Edt_cliente->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("O cliente não foi informado."), kOkSalvarVenda, kInformaSalvarVenda);
        Edt_cliente->setFocus();
        return;
    }
    if (!VerificaVencimentos())
        return;
    const Decimal totalNota = ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0));
    {
        // What the client will owe: a change is judged without its own receivables, which it replaces.
        const VendaSubstituida substituida =
            Inclusao() ? VendaSubstituida{}
                       : VendaSubstituida{loja, NumeroBoleto(), OrigemFinanceira::Venda, TituloSemMarcaVenda()};
        QString limite;
        try {
            limite = LimiteDeCreditoExcedido(transacao, Edt_cliente->text().trimmed().toInt(), Dtp_Venda->date(),
                                             totalNota.units(), substituida);
        } catch (const std::exception& erro) {
            DesfazTransacao(transacao, erro);
            return;
        }
        if (!limite.isEmpty()) {
            AvisoUsuario(limite, kOkSalvarVenda, kInformaSalvarVenda);
            return;
        }
    }
    if (Edt_CdCom->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o representante.\rUm representante novo se cadastra em ") +
                         CaminhoEntradaMenu(QStringLiteral("Representantes")) + QLatin1Char('.'),
                     kOkSalvarVenda, QStringLiteral("P"));
        BtnComis->setEnabled(true);
        foca(Edt_CdCom);
        return;
    }
    // 14-15: the confirmation and the first term.
    if (!AvisoUsuario(QStringLiteral("Confirma a gravação ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    if (Edt_prazo[0]->text().trimmed().isEmpty()) {
        QApplication::beep();
        AvisoSalvarVenda(QStringLiteral("Informe o primeiro prazo de pagamento."));
        Edt_prazo[0]->setFocus();
        return;
    }

    // The header's columns, as both a new and a stored sale write them.
    const QDateTime agora = QDateTime::currentDateTime();
    ColunasVenda colunas{
        {QStringLiteral("NPEDIDO"), InteiroSalvarVenda(pedido)},
        {QStringLiteral("PEDIDOS"), LblPedidos->text().trimmed()},
        {QStringLiteral("CDCOM"), Edt_CdCom->text().trimmed()},
        {QStringLiteral("CDGER"), Edt_CdGer->text().trimmed()},
        {QStringLiteral("CDINST"), Edt_CdInst->text().trimmed()},
        {QStringLiteral("CDFRN"), InteiroSalvarVenda(Edt_CdFrn->text())},
        {QStringLiteral("CDMPG"), Edt_CdMpg->text().trimmed()},
        {QStringLiteral("DTVND"), Dtp_Venda->date()},
        {QStringLiteral("DTSAIDA"), DataSalvarVenda(Dt_Saida->text())},
        {QStringLiteral("HORASAIDA"), Edt_Horasaida->text().left(4)},
    };
    for (int i = 0; i < 12; ++i)
        colunas.append({QStringLiteral("PRAZO%1").arg(i + 1), InteiroSalvarVenda(Edt_prazo[i]->text())});
    const QString frete2 = CbxFrete2->currentText().left(1);
    colunas << ColunasVenda{
        {QStringLiteral("SUBTOTAL"), DinheiroSalvarVenda(Edt_Valor)},
        {QStringLiteral("DESCACRES"), DinheiroSalvarVenda(Edt_Desconto)},
        {QStringLiteral("TOTBOLETO"), QVariant::fromValue(totalNota)},
        {QStringLiteral("PERCDESCONTO"), 0},
        {QStringLiteral("DESCPROD"), DinheiroSalvarVenda(Edt_DescProd)},
        {QStringLiteral("STRIB"), DinheiroSalvarVenda(Edt_Strib)},
        {QStringLiteral("FRETE"), DinheiroSalvarVenda(Edt_Frete)},
        {QStringLiteral("PERCCOMIS"), DinheiroSalvarVenda(Edt_PercComis)},
        {QStringLiteral("VALICMS"), DinheiroSalvarVenda(Edt_ValIcms)},
        {QStringLiteral("BASEICMS"), DinheiroSalvarVenda(Edt_BaseIcms)},
        {QStringLiteral("BASESUBST"), DinheiroSalvarVenda(Edt_baseIcmsSubst)},
        {QStringLiteral("VALSEGURO"), DinheiroSalvarVenda(Edt_ValSeguro)},
        {QStringLiteral("OUTRASDESP"), DinheiroSalvarVenda(Edt_ValOutrasDesp)},
        {QStringLiteral("IPI"), DinheiroSalvarVenda(edt_ValIpi)},
        {QStringLiteral("PBRUTO"), Edt_Pbruto->text().trimmed().isEmpty() ? 0.0 : Edt_Pbruto->Value()},
        {QStringLiteral("PLIQUIDO"), Edt_Pliquido->text().trimmed().isEmpty() ? 0.0 : Edt_Pliquido->Value()},
        {QStringLiteral("ICMS"), TaxaSalvarVenda(Edt_Icms->text())},
        {QStringLiteral("TPFRETE2"), frete2.isEmpty() ? QVariant() : QVariant(frete2)},
        {QStringLiteral("CONTAFRETE"),
         RgFretePorConta->ItemIndex() < 0 ? QVariant() : QVariant(QString::number(RgFretePorConta->ItemIndex()))},
        {QStringLiteral("TIPO"), CbFormadePagamento->currentText().left(1)},
        {QStringLiteral("INATIVAPRODUTOS"), RgInativaProduto->ItemIndex() == 0 ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("CFOP"), Edt_CfOp1->text().trimmed()},
        {QStringLiteral("CDLOJA3"), edt_cdloja3->text().trimmed()},
        {QStringLiteral("CDTRANSPORTADOR"), Edt_Transportador->text().trimmed()},
        {QStringLiteral("CHV_NFE"), Edt_ChvNfe->text().trimmed()},
        {QStringLiteral("SITNFE"), Edt_SitNfe->text().trimmed()},
        {QStringLiteral("DUPLICATA"), Edt_Duplicata->text().trimmed()},
        {QStringLiteral("NPEDTALAO"), Edt_PedTalao->text().trimmed()},
        {QStringLiteral("NF"), InteiroSalvarVenda(LblNotaFiscal->text())},
    };
    for (int i = 0; i < 4; ++i) {
        colunas.append({QStringLiteral("NF%1").arg(i + 1), Edt_Nf[i]->text().trimmed()});
        colunas.append({QStringLiteral("VALOR%1").arg(i + 1), DinheiroSalvarVenda(Edt_ValorDup[i])});
        colunas.append({QStringLiteral("DATA%1").arg(i + 1), DataSalvarVenda(Edt_Data[i]->text())});
    }
    colunas << ColunasVenda{
        {QStringLiteral("QTDE"), InteiroSalvarVenda(edt_QtdeVolume->text())},
        {QStringLiteral("ESPECIE"), edt_EspecieVolume->text().trimmed()},
        {QStringLiteral("EMBALAGEMMARCA"), edt_MarcaVolume->text().trimmed()},
        {QStringLiteral("EMBALAGEMNUMERACAO"), edt_NumeroVolume->text().trimmed()},
        {QStringLiteral("OBS"), Frm_fichaVnd1 ? Frm_fichaVnd1->Texto() : QString()},
        {QStringLiteral("ACOMPANHAMENTO"), Frm_fichaVenda ? Frm_fichaVenda->Texto() : QString()},
        {QStringLiteral("OBS1"), Edt_Obs1->text()},
        {QStringLiteral("OBS2"), Edt_Obs2->text()},
        {QStringLiteral("OBS3"), Edt_Obs3->text()},
        {QStringLiteral("OBS4"), Edt_Obs4->text()},
        {QStringLiteral("OBS5"), MemoFisco->toPlainText()},
        {QStringLiteral("CONTATO"), Edt_Contato->text().trimmed()},
        {QStringLiteral("PEDIDOCLIENTE"), Edt_PedidoCliente->text().trimmed()},
        {QStringLiteral("OBSS1"), Edt_Obss1->text().trimmed()},
        {QStringLiteral("NBOLETOPDV"), 0},
    };
    if (Inclusao())
        colunas << ColunasVenda{{QStringLiteral("CDLOJA"), loja},
                                {QStringLiteral("TBOLETO"), QStringLiteral("V")},
                                {QStringLiteral("CDCLIE"), InteiroSalvarVenda(Edt_cliente->text())},
                                {QStringLiteral("USUARIOCAD"), UsuarioSalvarVenda()},
                                {QStringLiteral("DATACAD"), agora},
                                {QStringLiteral("NFE"), 0}};
    else
        colunas << ColunasVenda{{QStringLiteral("USUARIOALT"), UsuarioSalvarVenda()}, {QStringLiteral("DATAALT"), agora}};
    QStringList nomes;
    for (const auto& c : colunas)
        nomes << c.first;

    // 16-21: one transaction; the number is the insert's own.
    const QString numeroMostrado = LblBoleto->text();
    int numero = NumeroBoleto();
    try {
        if (!Inclusao()) {
            LblStatus->setText(
                QStringLiteral("STATUS: O sistema está verificando se houve alterações. Este processo pode demorar alguns segundos."));
            LblStatus->show();
            LblStatus->repaint();
            if (lido_)
                lido_->Confere(transacao, nomes);
            VendaLancada venda = DadosDaVenda();
            venda.etapa = [this](const QString& texto) {
                LblStatus->setText(texto);
                LblStatus->repaint();
            };
            ReescreveFinanceiroVenda(transacao, venda);
        }
        Query q(db, transacao);
        if (Inclusao())
            q.setSql(insertStatement(QStringLiteral("CABVENDAS"), nomes, QStringLiteral("NBOLETO")));
        else
            q.setSql(updateStatement(QStringLiteral("CABVENDAS"), nomes,
                                     {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO")}));
        for (const auto& [coluna, valor] : colunas)
            q.setParam(coluna, valor);
        if (!Inclusao()) {
            q.setParam(QStringLiteral("OLD_CDLOJA"), loja);
            q.setParam(QStringLiteral("OLD_NBOLETO"), numero);
            q.setParam(QStringLiteral("OLD_TBOLETO"), QStringLiteral("V"));
        }
        q.execSql();
        if (Inclusao()) {
            numero = q.field(0).asInteger();
            LblBoleto->setText(QString::number(numero));
        } else if (q.rowsAffected() == 0) {
            throw ErroDeEntrada(RegistroLido::MensagemExcluido());
        }
        q.close();
        LblStatus->setText(QStringLiteral("STATUS: Analisando movimentação nos arquivos."));
        LblStatus->repaint();
        if (Inclusao())
            LancaVenda(transacao, DadosDaVenda());
    } catch (const std::exception& erro) {
        LblStatus->hide();
        LblBoleto->setText(numeroMostrado);
        DesfazTransacao(transacao, erro);
        return;
    }
    if (!GravaTransacao(transacao)) {
        LblStatus->hide();
        LblBoleto->setText(numeroMostrado);
        return;
    }
    LblStatus->hide();
    protegido([&] { reabreLista(numero); });
    fecha();
}
