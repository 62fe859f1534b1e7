/*
 * Shows the references joined with their supplier, group and sub-group, and opens the reference
 * window to include or alter one. The constructor hands the base list its SQL, columns and key;
 * the click handlers pass the mode to the window through Frm_principal->ModoEdicao. A deletion
 * takes three overrides: PodeExcluir allows it, AuditoriaExclusao describes the row and
 * ExcluiRegistro removes it in the caller's transaction. Closing the list also closes a set of
 * queries shared through DmQuiroval.
 */
#include "products/Refer.h"

#include "core/AbreLista.h"
#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "products/FICHAMRC.h"
#include "products/Produtos.h"
#include "products/TelaRef.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QTableView>

TFrm_Refer* Frm_Refer = nullptr;

namespace {

// Left joins keep a reference in the list when its supplier, group or sub-group is absent; those
// columns are then NULL. The sub-group's code is spelled CDSGRUP in REFERENCIA but CDSGRUPO in its
// own table.
const QString& JuncaoReferencias()
{
    static const QString juncao = QStringLiteral(
        "REFERENCIA left join FORNEC on FORNEC.CDFRN = REFERENCIA.CDFRN"
        " left join GRUPO on GRUPO.CDGRUPO = REFERENCIA.CDGRUPO"
        " left join SUBGRUPO on SUBGRUPO.CDSGRUPO = REFERENCIA.CDSGRUP");
    return juncao;
}

} // namespace

TFrm_Refer::TFrm_Refer(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Refer, parent)
{
    setObjectName(QStringLiteral("Frm_Refer"));
    // The group's own code comes second and arrives as CDGRUPO1.
    const QString selecao = QStringLiteral("select REFERENCIA.*, FORNEC.FANTASIAFORNEC, GRUPO.CDGRUPO as CDGRUPO1, GRUPO.DESCRGRUPO,"
                                           " SUBGRUPO.DESCRSGRUPO from ") + JuncaoReferencias();
    // The whole join stands as the table, so a condition on FANTASIAFORNEC, which REFERENCIA does
    // not supply, can still be resolved.
    Tabela = JuncaoReferencias();
    SqlLista = selecao + QStringLiteral(" where REFERENCIA.TIPOPRODUTO = 'P' order by REFERENCIA.CDREF");
    // Left open after "order by" for a column name to follow.
    SqlOrdenada = selecao + QStringLiteral(" order by ");
    TituloBarra = QStringLiteral("Referências ");
    CampoChave = QStringLiteral("CDREF");
    CampoDescricao = QStringLiteral("DESCRREF");
    TextoAjuda = ModoDoTipoProduto(QStringLiteral("Produto")).ajuda;
    const auto col = [](const char* campo, const char* titulo) { return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)}; };
    const QColor marrom = CorQt(cores::clMaroon);
    Colunas = {col("CDREF", "Referência"), col("DESCRREF", "Descrição").destaca(marrom), col("FANTASIAFORNEC", "Fornecedor"),
               col("CDMRCFRN", "Marca / Referência").destaca(marrom), col("PRVENDA1", "Preço de venda 1"), col("PRVENDA2", "Preço de venda 2"),
               col("CLASFISC", "Classificação Fiscal"), col("CDMRCREDUZIDO", "Cód Reduzido"), col("CDALIQUOTA", "Aliquota de ICMS"),
               col("CDGRUPO", "Grupo"), col("CDSGRUP", "SubGrupo"), col("CUSTO", "Pr.Custo"), col("CUSTOMED", "Custo Médio"),
               col("QTDE", "Quantidade comprada"), col("VALOR", "Valor comprado"), col("COMISSAOPRODVENDA", "Comissão do produto")};
    TFrameBase1->Tblistar->hide();
    Dbg_Grid->setToolTip(QString::fromUtf8("Clique no título do campo para colocar na ordem desejada."));
}

TFrm_Refer::~TFrm_Refer()
{
    delete Frm_DetalhesRef;
    if (Frm_Refer == this)
        Frm_Refer = nullptr;
}

void TFrm_Refer::showEvent(QShowEvent* event)
{
    // A window gets a show event each time it is shown. The flag is raised before the base runs,
    // so a show event nested in that call would not count as the first.
    const bool primeira = !iniciada_;
    iniciada_ = true;
    TListaCadastro::showEvent(event);
    // The note window the reference window reads its observations from lives as long as the list.
    if (primeira && !Frm_fichaMrc)
        Frm_fichaMrc = new TFrm_fichaMrc(this);
}

void TFrm_Refer::closeEvent(QCloseEvent* event)
{
    // The base decides first whether the window may close. If it refuses, the list stays on screen
    // and the queries below must stay open.
    TListaCadastro::closeEvent(event);
    if (!event->isAccepted())
        return;
    protegido([] {
        // Null entries are skipped. An exception from one close ends the loop, and the queries
        // after it keep their state.
        for (Query* q : {DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos, DmQuiroval->Qr_Setor, DmQuiroval->Qr_PlanoDeContas,
                         DmQuiroval->Qr_Unidade, DmQuiroval->Qr_Aliquota, DmQuiroval->Qr_Clasfisc, DmQuiroval->Qr_OpFiscal,
                         DmQuiroval->Qr_Merloj, DmQuiroval->Qr_CotacaoMrc, DmQuiroval->Qr_ComposicaoMrc})
            if (q)
                q->close();
    });
}

void TFrm_Refer::TFrameBase1TbIncluirClick()
{
    Frm_DetalhesRef = new TFrm_DetalhesRef(this);
    // Set after the window is constructed but before it is shown, so the window's constructor
    // cannot rely on the mode.
    Frm_principal->ModoEdicao = QStringLiteral("I");
    ui::modal(Frm_DetalhesRef);
}

void TFrm_Refer::TFrameBase1TbAlterarClick()
{
    // An empty list has no current reference to alter.
    if (ListaVazia())
        return;
    Frm_DetalhesRef = new TFrm_DetalhesRef(this);
    Frm_principal->ModoEdicao = QStringLiteral("A");
    ui::modal(Frm_DetalhesRef);
}

QString TFrm_Refer::ColunaPesquisa(int coluna) const
{
    // Unqualified, CDGRUPO would be ambiguous in the join and the database would reject the
    // statement. CDFRN is in two tables as well, but no grid column shows it; a new column of that
    // kind needs the same treatment here.
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    // The group's code exists in both tables: named with the reference's.
    return campo.compare(QLatin1String("CDGRUPO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("REFERENCIA.CDGRUPO") : campo;
}

bool TFrm_Refer::PodeExcluir()
{
    // No condition is tested: the beep sounds and the answer is yes for every row.
    QApplication::beep();
    return true;
}

RegistroAuditoria TFrm_Refer::AuditoriaExclusao()
{
    // Reads the code and description from the current row, so it has to run while the list still
    // stands on the reference being deleted.
    return AuditoriaExclusaoReferencia(Qr_Lista->fieldByName(QStringLiteral("CDREF")).asString(), DescricaoAtual());
}

void TFrm_Refer::ExcluiRegistro(Transaction& transacao)
{
    // The reference row alone: its tax row and the products made from it stay.
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from REFERENCIA where CDREF = :OLD_CDREF"));
    // The key goes in as a parameter, taken from the first value of the current key, CDREF.
    q.setParam(QStringLiteral("OLD_CDREF"), ChaveAtual().value(0));
    q.execSql();
}

void AbreReferencias()
{
    // The product type set here is the same "Produto" whose help text the list's constructor asks
    // for.
    TFrm_principal& p = *Frm_principal;
    p.ContextoMenu = QStringLiteral("Tabelas");
    p.TipoProduto = QStringLiteral("Produto");
    p.TipoFornecedor = QStringLiteral("Fornecedores");
    AbreLista(Frm_Refer, QString::fromUtf8("Cadastro de referências "), false);
}
