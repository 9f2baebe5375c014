// Lists 4114 and 4116, which FeatureIds.h names kFeaturePaperSize and kFeatureMediaType.
constexpr DWORD kClasses[] = {4114, 4116};
