/*
 * Holds two shared openers, each built empty on its first call.
 */
#include "products/AberturaProduto.h"

AbreEditorProduto& EditorDeProduto()
{
    static AbreEditorProduto abridor;
    return abridor;
}

AbreEmpresasProduto& EmpresasDoProduto()
{
    static AbreEmpresasProduto abridor;
    return abridor;
}
