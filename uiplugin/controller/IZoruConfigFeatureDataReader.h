// A token handed to every feature object's FeatureInit: while it exists, the data file is open on
// the thread that builds the model, so the feature objects may read it.
#pragma once

class IZoruConfigFeatureDataReader {
 public:
  virtual ~IZoruConfigFeatureDataReader() = default;
};
