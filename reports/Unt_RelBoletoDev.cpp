#include "reports/Unt_RelBoletoDev.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/FuncBase.h"

#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>

#include <algorithm>
#include <tuple>

TFrm_RelBoletoDev* Frm_RelBoletoDev = nullptr;

std::optional<qint64> VendaDaDevolucao(const QString& nf)
{
    const QString v = nf.trimmed();
    if (v.isEmpty() || v.size() > 18 || !std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return v.toLongLong();
}

QString CondicaoVendaDoRepresentante()
{
    // Compared as text: a return whose NF holds letters names no sale instead of stopping the query.
    return QStringLiteral(" and exists (select 1 from CABVENDAS where CABVENDAS.CDLOJA = CABDEVVENDAS.CDLOJA"
                          " and cast(CABVENDAS.NBOLETO as varchar(20)) = trim(CABDEVVENDAS.NF)"
                          " and CABVENDAS.CDCOM = :CDCOM)");
}

TFrm_RelBoletoDev::TFrm_RelBoletoDev(QWidget* parent)
    : TListaFaturamento(parent), Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelBoletoDev"));
    setWindowTitle(QStringLiteral("Devoluções de venda por representante por período"));
    Qr_Boleto->setObjectName(QStringLiteral("Qr_Boleto"));
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    RgNfe = NovasOpcoes("RgNfe", QStringLiteral("Imprimir somente boletos com NF-e ?"), simNao, 1);
    RgBoleto = new TGrupoOpcoes(QStringLiteral("Imprimir boletos de devolução ?"), simNao, Panel1);
    RgBoleto->setObjectName(QStringLiteral("RgBoleto"));
    RgBoleto->setItemIndex(0);
    RgBoleto->hide();
    MontaQuickRep1();
}

TFrm_RelBoletoDev::~TFrm_RelBoletoDev()
{
    if (Frm_RelBoletoDev == this)
        Frm_RelBoletoDev = nullptr;
}

void TFrm_RelBoletoDev::MontaConsulta(QString& sql, QVariantMap& parametros) const
{
    QString condicoes = QStringLiteral(" where CABDEVVENDAS.CDLOJA = :CDLOJA and CABDEVVENDAS.DTDEVOL between :DATA1 and :DATA2");
    parametros.insert(QStringLiteral("CDLOJA"), LojaAtual());
    parametros.insert(QStringLiteral("DATA1"), Dtp_Data1->date());
    parametros.insert(QStringLiteral("DATA2"), Dtp_Data2->date());
    const QString cdcom = Edt_CdCom->text().trimmed();
    if (!cdcom.isEmpty()) {
        condicoes += CondicaoVendaDoRepresentante();
        parametros.insert(QStringLiteral("CDCOM"), cdcom);
    }
    AplicaCondicoesRel({{Edt_Usuario, " and CABDEVVENDAS.USUARIOCAD = :USUARIO", "USUARIO"},
                        {Edt_clienteini, " and CABDEVVENDAS.CDCLIE = :CDCLIE", "CDCLIE", true}},
                       condicoes, parametros);
    CondicoesLugarCliente(condicoes, parametros);
    if (RgNfe->ItemIndex() == 0)
        condicoes += QStringLiteral(" and CABDEVVENDAS.CFOP is not null and CABDEVVENDAS.CFOP <> ''");
    sql = QStringLiteral("select CABDEVVENDAS.*, CLIENTES.NOME as CLIENTE, CLIENTES.BAIRES, CLIENTES.CIDRES, CLIENTES.ESTRES,"
                         " CLIENTES.CDRAT from CABDEVVENDAS join CLIENTES on CLIENTES.CDCLIE = CABDEVVENDAS.CDCLIE")
          + condicoes + QStringLiteral(" order by CABDEVVENDAS.DTDEVOL, CABDEVVENDAS.NBOLETO");
}

QString TFrm_RelBoletoDev::Descricao() const
{
    const QString representante = Edt_CdCom->text().trimmed().isEmpty()
                                      ? QString()
                                      : QStringLiteral("Representante = ") + LblComis->text() + QLatin1Char(' ');
    return representante
           + DescricaoFaturamento({{Edt_Usuario, "Usuário = ", "  "},
                                   {Edt_clienteini, "Cliente = "},
                                   {Edt_EstEntr, "Estado = "},
                                   {Edt_CidEntr, "Cidade = "},
                                   {Edt_BaiEntr, "Bairro = "},
                                   {Edt_CdRat, "Ramo de atividade = "}},
                                  Dtp_Data1->date(), Dtp_Data2->date());
}

void TFrm_RelBoletoDev::TFrame11TbListarClick()
{
    QString sql;
    QVariantMap parametros;
    MontaConsulta(sql, parametros);
    ListaDocumentos(*Qr_Boleto, sql, parametros, QStringLiteral("Devolução por representante"), Descricao(), QuickRep1);
}

void TFrm_RelBoletoDev::MontaQuickRep1()
{
    QuickRep1.documentTitle = QStringLiteral("Devolução por representante");
    report::Band& cab = CabecalhoLista(QuickRep1, 124);
    cab.addHLine(0, 74);
    for (auto [texto, x, y] : {std::tuple{"Data", 0, 80}, {"Nº Dev", 90, 80}, {"N.F", 170, 80}, {"NF-e", 250, 80},
                               {"CFOP", 330, 80}, {"Cliente", 420, 80}, {"Representante", 650, 80}, {"Valor da", 880, 80},
                               {"Devolução", 880, 100}})
        cab.addLabel(QString::fromUtf8(texto), x, y).bold().fontSize(14);
    cab.addHLine(0, 120);

    report::Band& linha = QuickRep1.detail(*Qr_Boleto, 18);
    linha.name = QStringLiteral("bandavendas");
    linha.addField(QStringLiteral("DTDEVOL"), 0, 0, 86);
    linha.addField(QStringLiteral("NBOLETO"), 90, 0, 76);
    linha.addField(QStringLiteral("NF"), 170, 0, 76);
    linha.addField(QStringLiteral("NFE"), 250, 0, 76);
    linha.addField(QStringLiteral("CFOP"), 330, 0, 86);
    linha.addField(QStringLiteral("CLIENTE"), 420, 0, 226);
    report::Label* lblvend = &linha.addLabel(QString(), 650, 0, 226);
    linha.addField(QStringLiteral("TOTBOLETO"), 880, 0, 110).format(QStringLiteral(",0.00")).alignRight();
    linha.beforePrint = [this, lblvend](report::Band&, bool&) {
        // The returned sale's representative, of the return's store; an NF naming no sale, none.
        QString nome;
        if (const std::optional<qint64> venda = VendaDaDevolucao(Qr_Boleto->fieldByName(QStringLiteral("NF")).asString()))
            nome = BuscaLinha(DmQuiroval->DbQuiroval,
                              QStringLiteral("select COMIS.NOMECOMIS from CABVENDAS join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM"
                                             " where CABVENDAS.CDLOJA = :CDLOJA and CABVENDAS.NBOLETO = :NBOLETO"),
                              {{QStringLiteral("CDLOJA"), Qr_Boleto->fieldByName(QStringLiteral("CDLOJA")).asString()},
                               {QStringLiteral("NBOLETO"), *venda}})
                       .value(QStringLiteral("NOMECOMIS"))
                       .toString();
        lblvend->setText(nome);
        somas_.Venda(Qr_Boleto->fieldByName(QStringLiteral("TOTBOLETO")).asFloat());
    };

    report::Band& rodape = QuickRep1.main().footer(30);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.frame.top = rodape.frame.bottom = true;
    TotaisLista(rodape, "Número de devoluções :", "Média de devoluções R$", "Total R$", 990);
}
