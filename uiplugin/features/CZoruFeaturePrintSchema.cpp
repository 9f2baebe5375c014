// The default PrintSchema conversions of a feature object, for the features the data file alone
// describes: each feature of the object with a PrintSchema name is one PickOne feature whose
// options are the feature's options with PrintSchema names.
#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/CGenericPTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

using namespace PrintSchemaCalls;

namespace {

// Runs a walk with a handler of the document and the document's root; a document the handlers
// cannot use, or an exception, ends it with its status.
template <typename Handler, typename Walk>
DWORD OverDocument(LPCWSTR method, IXMLDOMDocument2* document, Walk&& walk) {
  return static_cast<DWORD>(Guarded(method, __LINE__, [&]() -> HRESULT {
    Handler handler(document);
    OwnedInterface<IXMLDOMNode> root;
    const HRESULT found = handler.GetRoot(root.put());
    if (found != S_OK || !root) return FAILED(found) ? found : E_FAIL;
    return walk(handler, root.get());
  }));
}

// A display name, none for the data file's absent name.
OwnedBstr DisplayName(const std::u16string& name) {
  return CZoruFeature::IsSchemaName(name.c_str()) ? MakeBstr(name) : OwnedBstr(nullptr);
}

}  // namespace

const _FEATURE_PTPC_INFO* CZoruFeature::SchemaInfo(DWORD featureId) {
  _FEATURE_INFO* info = nullptr;
  if (m_pConfigWorker == nullptr || m_pConfigWorker->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS ||
      info == nullptr || info->pPrintTicketInfo == nullptr ||
      !IsSchemaName(info->pPrintTicketInfo->wchVocabNameSpace) || !IsSchemaName(info->pPrintTicketInfo->wchVocabMap)) {
    return nullptr;
  }
  return info->pPrintTicketInfo;
}

DWORD CZoruFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CZoruFeature::OnPrintTicketToDevmodeConversion";
  if (printTicket == nullptr || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  return OverDocument<CGenericPTHandler>(
      kMethod, printTicket, [&](CGenericPTHandler& handler, IXMLDOMNode*) -> HRESULT {
        DWORD status = ZORU_SUCCESS;
        for (const DWORD featureId : m_FeatureIDs) {
          const _FEATURE_PTPC_INFO* schema = SchemaInfo(featureId);
          if (schema == nullptr || !CollectSchemaOptions(featureId)) continue;
          OwnedBstr name = MakeBstr(QualifiedName(schema->wchVocabNameSpace, schema->wchVocabMap));
          BSTR found = nullptr;
          const HRESULT read = Presence(handler.GenericGetFeatureOption(name.get(), &found));
          OwnedBstr option(found);
          // A feature the ticket lacks keeps its selection; a ticket that could not be read for it
          // (out of memory) is no ticket without it.
          if (FAILED(read)) {
            ClearScratchLists();
            return read;
          }
          if (read != S_OK || !option) continue;
          status = SelectOptionByVocabMap(featureId, BstrText(option.get()));
        }
        ClearScratchLists();
        return static_cast<HRESULT>(status);
      });
}

DWORD CZoruFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CZoruFeature::OnDevmodeToPrintTicketConversion";
  if (printTicket == nullptr || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  return OverDocument<CGenericPTHandler>(
      kMethod, printTicket, [&](CGenericPTHandler& handler, IXMLDOMNode* root) -> HRESULT {
        HRESULT status = S_OK;
        for (const DWORD featureId : m_FeatureIDs) {
          const _FEATURE_PTPC_INFO* schema = SchemaInfo(featureId);
          if (schema == nullptr) continue;
          DWORD optionId = 0;
          DWORD userValue = 0;
          _ZORU_OPTION option{};
          if (m_pConfigWorker->GetCurrentSelectedOption(featureId, &optionId, &userValue) != ZORU_SUCCESS ||
              m_pConfigWorker->GetOptionInfo(featureId, optionId, &option) != ZORU_SUCCESS ||
              !IsSchemaName(option.wchVocabNameSpace) || !IsSchemaName(option.wchVocabMap)) {
            continue;
          }
          OwnedBstr featureName = MakeBstr(QualifiedName(schema->wchVocabNameSpace, schema->wchVocabMap));
          OwnedBstr optionName = MakeBstr(QualifiedName(option.wchVocabNameSpace, option.wchVocabMap));
          // The one the core driver wrote gives way; one that cannot be looked up or removed would stay
          // beside this one.
          const HRESULT present = Presence(handler.FeaturePresent(featureName.get()));
          status = present == S_OK ? handler.DeleteFeature(featureName.get()) : present;
          if (FAILED(status)) return status;
          OwnedInterface<IXMLDOMElement> feature;
          OwnedInterface<IXMLDOMElement> selected;
          status = handler.CreateFeatureOptionPair(featureName.get(), optionName.get(), feature.put(), selected.put());
          OwnedInterface<IXMLDOMNode> appended;
          if (SUCCEEDED(status)) status = root->appendChild(feature.get(), appended.put());
          // A later feature that succeeds does not make up for this one.
          if (FAILED(status)) return status;
        }
        return status;
      });
}

DWORD CZoruFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CZoruFeature::OnCompletePrintCapabilities";
  if (capabilities == nullptr || m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  return OverDocument<CGenericPCHandler>(
      kMethod, capabilities, [&](CGenericPCHandler& handler, IXMLDOMNode* root) -> HRESULT {
        HRESULT status = S_OK;
        for (const DWORD featureId : m_FeatureIDs) {
          const _FEATURE_PTPC_INFO* schema = SchemaInfo(featureId);
          if (schema == nullptr || !CollectSchemaOptions(featureId)) continue;
          OwnedBstr featureName = MakeBstr(QualifiedName(schema->wchVocabNameSpace, schema->wchVocabMap));
          status = handler.RemoveFeatureIfPresent(featureName.get());
          OwnedInterface<IXMLDOMElement> feature;
          OwnedBstr featureDisplay = DisplayName(schema->wchDisplayName);
          if (SUCCEEDED(status))
            status = handler.CreateFeatureSelection(featureName.get(), featureDisplay.get(), feature.put());
          for (size_t index = 0; SUCCEEDED(status) && index < m_OptionIDs.size(); ++index) {
            if (!IsSchemaName(m_OptionNameSpaces[index].c_str()) || !IsSchemaName(m_OptionVocabMaps[index].c_str())) {
              continue;
            }
            OwnedBstr optionName =
                MakeBstr(QualifiedName(m_OptionNameSpaces[index].c_str(), m_OptionVocabMaps[index].c_str()));
            OwnedBstr optionDisplay = DisplayName(m_OptionDisplayNames[index]);
            OwnedInterface<IXMLDOMElement> option;
            status =
                handler.CreateOption(optionName.get(), optionDisplay.get(), m_OptionIdentityFlags[index], option.put());
            OwnedInterface<IXMLDOMNode> appended;
            if (SUCCEEDED(status)) status = feature.get()->appendChild(option.get(), appended.put());
          }
          OwnedInterface<IXMLDOMNode> appended;
          if (SUCCEEDED(status)) status = root->appendChild(feature.get(), appended.put());
          ClearScratchLists();
          // A later feature that succeeds does not make up for this one.
          if (FAILED(status)) return status;
        }
        return status;
      });
}
