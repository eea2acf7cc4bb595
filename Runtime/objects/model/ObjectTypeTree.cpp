// Object's type-tree slot, apart from the rest so that only this file needs
// the transfer kinds.

#include "Runtime/objects/model/Object.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

void Object::BuildTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginField("Base", GetClassNameByID(GetClassID()).c_str(), reinterpret_cast<char*>(this), 0);
    Transfer(transfer);
    transfer.EndField();
}
