/*
 * Keeps the product that CurrentProduct() reports in one file-local variable, which starts as
 * kProductComp; the scoped class sets it and later restores it.
 */
#include "TestProduct.h"

namespace {
EProduct g_product = kProductComp;
}

const CProductSetting& CurrentProduct()
{
    return GetProductSetting(g_product);
}

void SetTestProduct(EProduct product)
{
    g_product = product;
}

CScopedTestProduct::CScopedTestProduct(EProduct product) : previous(g_product)
{
    g_product = product;
}

CScopedTestProduct::~CScopedTestProduct()
{
    g_product = previous;
}
