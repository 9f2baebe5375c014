/*
 * Holds the machine store's reads in one shared view for the object's lifetime.
 */
#include "standin/RegistryReadView.h"

#include "RegistryStore.h"

namespace standin {

RegistryReadView::RegistryReadView() { registry::RegistryStore::Instance().HoldReads(); }

RegistryReadView::~RegistryReadView() { registry::RegistryStore::Instance().ReleaseReads(); }

}  // namespace standin
