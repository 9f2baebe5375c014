/*
 * Copies three BOOL fields of the record into plain bools, so any nonzero value counts as set when
 * modes are compared.
 */
#include "commonrenderextn/settings/JobMode.h"

#include "commonrenderextn/settings/TOemPdev.h"

JobMode JobMode::Of(const _TOemPdev& record) {
  return JobMode(record.m_bSleekMode != 0, record.m_bRenderPass != 0, record.m_bPreviewPassEnabled != 0);
}

bool JobMode::operator==(const JobMode& other) const {
  return m_banded == other.m_banded && m_printing == other.m_printing && m_previewPass == other.m_previewPass;
}
