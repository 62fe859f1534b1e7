#include "products/AberturaProduto.h"

AbreEditorProduto& EditorDeProduto()
{
    static AbreEditorProduto abridor;
    return abridor;
}
