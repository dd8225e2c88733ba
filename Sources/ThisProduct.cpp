/*
 * Defines this bundle's product by looking up the product that the VX_PRODUCT build setting names;
 * the build stops if it is unset.
 */
#include "Individual/Products.h"

#ifndef VX_PRODUCT
#error "VX_PRODUCT selects the product of this bundle"
#endif

const CProductSetting& CurrentProduct()
{
    return GetProductSetting(VX_PRODUCT);
}
