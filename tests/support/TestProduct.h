#pragma once

#include "Individual/Products.h"

// Test programs choose the product that CurrentProduct() answers.
void SetTestProduct(EProduct product);

class CScopedTestProduct
{
public:
    explicit CScopedTestProduct(EProduct product);
    ~CScopedTestProduct();

private:
    EProduct previous;
};
